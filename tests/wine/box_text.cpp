// box_text.exe: prints the text of the program's open message box, a dialog
// titled "Error", and exits with 0; exits with 1 when none is open. The
// end-to-end driver runs it under Wine, whose message box draws its text
// and names it nowhere an X client can read.
#include "platform/win_user.h"

#include <stdio.h>

int main()
{
    HWND box = FindWindowA("#32770", "Error"); // the dialog class of message boxes
    if (!box)
        return 1;
    // The text is the box's static control of identifier 0xFFFF.
    char text[1024] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    fputs(text, stdout);
    return 0;
}
