// What the shared parts ask of the window system chosen.
#include "platform/linux/shared/linux_window_system.h"

int LinuxAskPointer(POINT *pt, WPARAM *keys)
{
    return LinuxChosenWindowSystem()->askPointer(pt, keys);
}

int LinuxCharacterOfScanCode(int scanCode)
{
    return LinuxChosenWindowSystem()->characterOfScanCode(scanCode);
}
