// GoogleTest first: the X headers define names (None, Bool) it uses.
#include <gtest/gtest.h>

#include "message_box_answers.h"

#include "display/gl_window.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window.h"
#include "platform/win_kernel.h"
#include "platform/win_user.h"
#include "x_window_queries.h"

#include <string.h>

namespace
{

// A message private to the owner window; AnswerNextMessageBox posts it and OwnerProc acts on it.
const UINT ANSWER_BOX = WM_USER + 41;
std::vector<AnsweredBox> answered;
HWND owner;

// Polls by reposting its own message until a box is found, so it needs a running message loop, and
// returns between tries to let that loop open the box. With no box ever shown the message keeps
// going round.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != ANSWER_BOX)
        return DefWindowProcA(window, message, wParam, lParam);
    Display *display = X11Display();
    Window box = FindTopLevelWithProperty(display, "_QN_MESSAGE_TEXT", 0);
    if (!box)
    {
        // Not open yet: look again on the next pass of its loop.
        PostMessageA(window, ANSWER_BOX, 0, 0);
        return 0;
    }
    AnsweredBox seen;
    // Both texts must be read before the close request, after which the box may be gone.
    seen.text = ReadWindowText(display, box, "_QN_MESSAGE_TEXT");
    seen.caption = ReadWindowText(display, box, "WM_NAME");
    answered.push_back(seen);
    SendCloseRequest(display, box);
    return 0;
}

} // namespace

int OpenMessageBoxOwner(void)
{
    WNDCLASSA windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = GetModuleHandleA(0);
    windowClass.lpszClassName = "QnBoxAnswerOwner";
    RegisterClassA(&windowClass); // fails harmlessly when already there
    owner = CreateWindowExA(0, "QnBoxAnswerOwner", "box owner", WS_POPUP, 0, 0, 64, 64, 0, 0,
                            GetModuleHandleA(0), 0);
    if (!owner)
        return 0;
    g_glWindow.window = owner;
    // Boxes left over from an earlier owner must not show up in this test's answers.
    answered.clear();
    return 1;
}

// Does no harm when no owner is open. The answered list is kept, so boxes can still be taken
// afterwards.
void CloseMessageBoxOwner(void)
{
    if (owner)
        DestroyWindow(owner);
    owner = 0;
    g_glWindow.window = 0;
}

// Needs the owner open, as the message goes to its window. One post answers one box.
void AnswerNextMessageBox(void)
{
    PostMessageA(owner, ANSWER_BOX, 0, 0);
}

// The swap empties the shared list, so a second call returns only boxes answered since.
std::vector<AnsweredBox> TakeAnsweredBoxes(void)
{
    std::vector<AnsweredBox> boxes;
    boxes.swap(answered);
    return boxes;
}
