// show-message TEXT: TEXT in the toy's own message box (the platform
// layer's MessageBoxA, captioned "Quorble Nimbol"), for the launcher, whose
// failures a user who started it from the menu would otherwise never see.
// Returns once the box is closed; status 0 when a box was shown, 1 when none
// could be (no display).
#include "platform/win_user.h"

#include <stdio.h>

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: show-message TEXT\n");
        return 1;
    }
    return MessageBoxA(NULL, argv[1], "Quorble Nimbol", MB_OK) != 0 ? 0 : 1;
}
