// MessageBoxA on Wayland: the owner kept from input and the thread's
// messages dispatched while the box (wl_message_box.h) is up.
#include "platform/linux/shared/linux_window.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_entry_points.h"
#include "platform/linux/wayland/wl_message_box.h"
#include "platform/linux/wayland/wl_window.h"

// The box is wl_message_box's, on a connection of its own; meanwhile this
// thread's messages are dispatched, as Windows does inside a box. A WM_QUIT
// taken meanwhile closes the box and is posted again after it.
struct BoxPump
{
    int quit;
    WPARAM exitCode;
};

static int PumpForBox(void *context)
{
    BoxPump *pump = (BoxPump *)context;
    MSG msg;
    while (WlPeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
    {
        if (msg.message == WM_QUIT)
        {
            pump->quit = 1;
            pump->exitCode = msg.wParam;
            return 0;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return !WlDisplayLost();
}

int WlMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    (void)type; // MB_OK is the one kind of box
    int owned = LinuxIsWindow(owner) && !owner->disabled;
    // The keys are the box's meanwhile: the owner asks for none, and goes
    // below the ordinary windows so that the box shows above it.
    if (owned)
    {
        owner->disabled = 1;
        WlAskKeyboard(owner, 0);
        WlLowerBelowWindows(owner, 1);
    }
    wl_display *display = WlGlobal()->display;
    BoxPump pump = {0, 0};
    int result = WlMessageBox(text ? text : "", caption ? caption : "",
                              display ? wl_display_get_fd(display) : -1, PumpForBox, &pump);
    if (owned && LinuxIsWindow(owner))
    {
        owner->disabled = 0;
        WlLowerBelowWindows(owner, 0);
        // As on Windows, the owner has the keyboard again once its box closed.
        WlTakeKeyboardBack(owner);
    }
    if (pump.quit)
        PostQuitMessage((int)pump.exitCode);
    return result;
}
