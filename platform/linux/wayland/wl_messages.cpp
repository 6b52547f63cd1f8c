// PeekMessageA, DefWindowProcA and MessageBoxA on Wayland: the compositor's
// events into the thread's queue.
#include "platform/linux/shared/linux_message_queue.h"
#include "platform/linux/shared/linux_window.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_entry_points.h"
#include "platform/linux/wayland/wl_idle_inhibit.h"
#include "platform/linux/wayland/wl_keys.h"
#include "platform/linux/wayland/wl_message_box.h"
#include "platform/linux/wayland/wl_window.h"

enum
{
    // Events are read only while this many slots are free; one read brings
    // what the compositor sent since the last.
    ROOM_FOR_EVENTS = 64
};

// Without its compositor the program cannot go on: its windows are asked to
// close, once, as the user would, so that it ends its run as it always does.
static void CloseWindowsOfLostDisplay(void)
{
    static int closed;
    if (closed)
        return;
    closed = 1;
    LinuxQueueCloseToTopLevelWindows();
}

BOOL WlPeekMessageA(MSG *msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    if (!WlDisplayLost())
    {
        if (LinuxQueueRoom() >= ROOM_FOR_EVENTS)
            WlPump(0);
        WlRepeatHeldKey();
        WlKeepIdleInhibitor();
    }
    if (WlDisplayLost())
        CloseWindowsOfLostDisplay();
    return LinuxTakeMessage(msg, window, filterMin, filterMax, removeMessage);
}

// ============================================================================
// DefWindowProcA
// ============================================================================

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

// ============================================================================
// MessageBoxA
// ============================================================================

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
