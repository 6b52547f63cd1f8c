// DefWindowProcA on Wayland: what Windows does with the messages the
// program leaves to it.
#include "platform/linux/shared/linux_window.h"
#include "platform/linux/wayland/wl_entry_points.h"
#include "platform/linux/wayland/wl_idle_inhibit.h"

enum
{
    ALT_DOWN_BIT = 1 << 29
};

static LRESULT DefaultSystemCommand(HWND window, WPARAM command)
{
    // The low four bits of a system command are the system's own. A layer
    // surface cannot be minimised.
    switch (command & 0xFFF0)
    {
    case SC_CLOSE:
        LinuxSendMessage(window, WM_CLOSE, 0, 0);
        break;
    case SC_SCREENSAVE:
        WlNoteScreenSaverAllowed();
        break;
    default:
        break;
    }
    return 0;
}

LRESULT WlDefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!LinuxIsWindow(window))
        return 0;
    switch (message)
    {
    case WM_SYSCOMMAND:
        return DefaultSystemCommand(window, wParam);
    case WM_CLOSE:
        WlDestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window, as the system menu's Close does.
        if (wParam == VK_F4 && (lParam & ALT_DOWN_BIT))
            LinuxSendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    default:
        return 0;
    }
}
