/*
 * Opens windows through the Win32 layer, sends them X input and keeps what their procedures
 * receive. The Fake and Send helpers only hand events to the X server; nothing reaches a window
 * procedure until messages are pumped, which DispatchPending does. RecordingProc then appends each
 * message to g_recordedMessages, which RecordedOf filters. The program's own window goes through
 * g_glWindow instead: OpenProgramWindow fills it and CloseProgramWindow takes the handles from
 * there.
 */
#include "window_driver.h"

#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window.h"
#include "support/x_test_input.h"
#include "support/x_window_queries.h"

#include <gtest/gtest.h>
#include <string.h>

std::vector<RecordedMessage> g_recordedMessages;

LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Recorded before the default handling, so messages that DefWindowProcA sends in turn stand
    // after the one that caused them.
    g_recordedMessages.push_back({window, message, wParam, lParam});
    return DefWindowProcA(window, message, wParam, lParam);
}

// While a class stays registered, a second call with the same name keeps the first call's
// procedure; unregister the class before passing another.
HWND CreateTestWindow(const char *className, WNDPROC windowProc, int x, int y, int width,
                      int height)
{
    WNDCLASSA windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = windowProc ? windowProc : RecordingProc;
    windowClass.lpszClassName = className;
    windowClass.hInstance = GetModuleHandleA(0);
    RegisterClassA(&windowClass); // fails harmlessly when registered already
    return CreateWindowExA(WS_EX_APPWINDOW, className, "test window", WS_POPUP, x, y, width, height,
                           0, 0, GetModuleHandleA(0), 0);
}

std::vector<RecordedMessage> RecordedOf(UINT message)
{
    std::vector<RecordedMessage> found;
    for (const RecordedMessage &recorded : g_recordedMessages)
        if (recorded.message == message)
            found.push_back(recorded);
    return found;
}

int DispatchPending(void)
{
    int quits = 0;
    // Handling a message can make the server send more events, hence the rounds. The limit ends an
    // exchange that never settles, possibly with events still waiting.
    for (int round = 0; round < 50; round++)
    {
        XSync(X11Display(), False);
        MSG msg;
        int taken = 0;
        while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        {
            taken++;
            if (msg.message == WM_QUIT)
            {
                // Counted but not dispatched, and the pump goes on, so messages queued behind the
                // quit are still delivered.
                quits++;
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        // Brings in the events caused by this round's handlers before XPending looks. A round that
        // took even one message is followed by another, up to the limit.
        XSync(X11Display(), False);
        if (!taken && !XPending(X11Display()))
            break;
    }
    return quits;
}

void ShowAndFocus(HWND window)
{
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    SetFocus(window);
    DispatchPending();
}

void FakeKey(KeySym keysym, int press)
{
    // A failed assertion leaves only this function; the caller carries on.
    ASSERT_TRUE(FakeKeyEvent(X11Display(), keysym, press)) << "no key for keysym " << keysym;
}

void FakeTap(KeySym keysym)
{
    FakeKey(keysym, 1);
    FakeKey(keysym, 0);
}

void FakePointer(int screenX, int screenY)
{
    FakePointerMotion(X11Display(), screenX, screenY);
}

void FakeButton(unsigned button, int press)
{
    FakeButtonEvent(X11Display(), button, press);
}

void SendDeleteWindow(HWND window)
{
    SendDeleteWindowTo(X11Part(window)->xid);
}

void SendDeleteWindowTo(Window xid)
{
    SendCloseRequest(X11Display(), xid);
}

std::string ReadTextProperty(Window xid, const char *name)
{
    return ReadWindowText(X11Display(), xid, name);
}

std::vector<long> ReadLongProperty(Window xid, const char *name)
{
    return ReadWindowLongs(X11Display(), xid, name);
}

// ---- Message boxes ----------------------------------------------------------

Window FindMessageBox(void)
{
    return FindTopLevelWithProperty(X11Display(), "_QN_MESSAGE_TEXT", 0);
}

bool HasKeyboard(Window dialog)
{
    Window focus;
    int revert;
    XGetInputFocus(X11Display(), &focus, &revert);
    // An exact match: focus on a child of the dialog does not count.
    return focus == dialog;
}

// ---- The program's window ---------------------------------------------------

#include "display/quit_flag.h"
#include "display/gl_window.h"
#include "display/key_table.h"
#include "display/window_proc.h"
#include "platform/linux/shared/fault_switch.h"

HWND OpenProgramWindow(WNDPROC windowProc)
{
    HINSTANCE instance = GetModuleHandleA(0);
    WNDCLASSA windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc ? windowProc : WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(102));
    windowClass.hCursor = LoadCursorA(0, IDC_ARROW);
    windowClass.lpszClassName = "f_quorblenimbol";
    // A class left registered by an earlier test ends the call here, with g_glWindow unchanged.
    if (!RegisterClassA(&windowClass))
        return 0;
    RECT rect = {0, 0, 640, 480};
    AdjustWindowRectEx(&rect, WS_POPUP, FALSE, WS_EX_APPWINDOW);
    HWND window =
        CreateWindowExA(WS_EX_APPWINDOW, "f_quorblenimbol", "Quorble Nimbol",
                        WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, rect.right - rect.left,
                        rect.bottom - rect.top, 0, 0, instance, 0);
    g_glWindow.window = window;
    g_glWindow.instance = instance;
    g_glWindow.dc = window ? GetDC(window) : 0;
    return window;
}

// The DC goes before its window, and the class last, as it cannot be unregistered while a window
// uses it. Null handles are skipped, so a teardown may call this with no window open.
void CloseProgramWindow(void)
{
    if (g_glWindow.dc)
        ReleaseDC(g_glWindow.window, g_glWindow.dc);
    if (g_glWindow.window)
        DestroyWindow(g_glWindow.window);
    UnregisterClassA("f_quorblenimbol", g_glWindow.instance);
    g_glWindow.window = 0;
    g_glWindow.dc = 0;
}

void ResetProgramState(void)
{
    g_quitFlag = 0;
    ClearKeyTables();
    // -1 in both means no anchor: the next move with the button held anchors instead of moving the
    // window.
    g_dragAnchor.x = -1;
    g_dragAnchor.y = -1;
    g_recordedMessages.clear();
    // Cleared before the pump, so messages still waiting are handled without injected faults.
    PlatformClearFaults();
    DispatchPending();
}
