// Answers the program's message boxes in tests: an owner window becomes the
// program's window (g_glWindow.window), so ShowMessage shows real boxes, and
// each box is read and closed from inside the owner's window procedure,
// which the box's modal loop keeps running.
#pragma once
#include <string>
#include <vector>

struct AnsweredBox
{
    std::string caption;
    std::string text;
};

// Opens the owner and sets g_glWindow.window to it. 1 on success.
int OpenMessageBoxOwner(void);
// Destroys it and clears g_glWindow.window.
void CloseMessageBoxOwner(void);

// The next box shown will be read and closed; call it before the call
// that shows the box.
void AnswerNextMessageBox(void);

// Every box answered since the owner opened or the last call, in order.
std::vector<AnsweredBox> TakeAnsweredBoxes(void);
