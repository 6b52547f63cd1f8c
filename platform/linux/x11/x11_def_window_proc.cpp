// Default message handling (DefWindowProcA) on X.
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_entry_points.h"
#include "platform/linux/x11/x11_screen_saver.h"
#include "platform/linux/x11/x11_window.h"

#include <X11/Xutil.h>

// Carries out the default actions for messages passed on by a window procedure. Closing goes in
// steps, Alt+F4 to SC_CLOSE to WM_CLOSE, and only WM_CLOSE destroys the window; each earlier step
// is sent as a message, so the window's procedure can act on it first.
static LRESULT DefaultSystemCommand(HWND window, WPARAM command)
{
    // The low four bits of a system command are the system's own.
    switch (command & 0xFFF0)
    {
    case SC_CLOSE:
        X11SendMessage(window, WM_CLOSE, 0, 0);
        break;
    case SC_SCREENSAVE:
        X11NoteScreenSaverAllowed();
        break;
    case SC_MONITORPOWER:
        X11NoteMonitorPowerAllowed();
        break;
    case SC_MINIMIZE:
        // Iconifying is a request to the window manager, which manages top-level windows, so a
        // child's is ignored.
        if (!window->parent)
        {
            X11BeginTrap(X11Part(window)->display);
            XIconifyWindow(X11Part(window)->display, X11Part(window)->xid,
                           DefaultScreen(X11Part(window)->display));
            X11EndTrap(X11Part(window)->display);
        }
        break;
    default:
        break;
    }
    return 0;
}

enum
{
    // Bit 29 of a key message's lParam is set while Alt is held; F10 alone also arrives as
    // WM_SYSKEYDOWN, with it clear.
    ALT_DOWN_BIT = 1 << 29
};

LRESULT X11DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!X11IsWindow(window))
        return 0;
    switch (message)
    {
    case WM_SYSCOMMAND:
        return DefaultSystemCommand(window, wParam);
    case WM_CLOSE:
        X11DestroyWindow(window);
        return 0;
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window, as the system menu's Close does.
        if (wParam == VK_F4 && (lParam & ALT_DOWN_BIT))
            X11SendMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    default:
        return 0;
    }
}
