#include "platform/linux/shared/linux_icon.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/linux_kernel.h"

static const LinuxIcon PROGRAM_ICON = {LINUX_ICON_IMAGES, LINUX_ICON_IMAGE_COUNT};

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    if (PlatformFaultActive("LoadIconA"))
        return 0;
    // The program's module holds one icon resource; system icons (a null
    // instance) have no picture here.
    if (!instance || instance != GetModuleHandleA(0) ||
        name != MAKEINTRESOURCEA(LINUX_PROGRAM_ICON_ID))
        return 0;
    return (HICON)&PROGRAM_ICON;
}
