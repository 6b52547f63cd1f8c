// The message queue: PeekMessageA, TranslateMessage, DispatchMessageA,
// PostMessageA and PostQuitMessage.
#include "platform/linux/x11/x11_message_queue.h"

#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/shared/mouse_move_merge.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_events.h"
#include "platform/linux/x11/x11_keys.h"
#include "platform/linux/x11/x11_pointer_update.h"
#include "platform/linux/x11/x11_screen_saver.h"
#include "platform/linux/x11/x11_window.h"

#include <poll.h>
#include <string.h>

enum
{
    QUEUE_CAPACITY = 4096,
    // X events are read only while this many slots are free, the most that
    // one event turns into; the rest wait in Xlib's own queue.
    ROOM_FOR_ONE_EVENT = 2
};

static LinuxQueuedMessage queue[QUEUE_CAPACITY];
static int queueStart;
static int queueCount;
static POINT pointer;

// ============================================================================
// The queue
// ============================================================================

static LinuxQueuedMessage *QueueAt(int index)
{
    return &queue[(queueStart + index) % QUEUE_CAPACITY];
}

static MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = time ? time : GetTickCount();
    msg.pt = pointer;
    return msg;
}

static int Append(const MSG *msg, int input)
{
    if (queueCount == QUEUE_CAPACITY)
        return 0;
    QueueAt(queueCount)->msg = *msg;
    QueueAt(queueCount)->input = input;
    queueCount++;
    return 1;
}

int X11QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    MSG msg = MakeMessage(window, message, wParam, lParam, time);
    return Append(&msg, 0);
}

int X11QueueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    MSG msg = MakeMessage(window, message, wParam, lParam, time);
    if (X11IsMouseMessage(message))
        X11NoteMouseHeard(&msg);
    if (message == WM_MOUSEMOVE && PlatformMergeMouseMove(QueueAt, queueCount, &msg))
        return 1;
    return Append(&msg, 1);
}

int X11QueueMessageFirst(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (queueCount == QUEUE_CAPACITY)
        return 0;
    queueStart = (queueStart + QUEUE_CAPACITY - 1) % QUEUE_CAPACITY;
    queueCount++;
    QueueAt(0)->msg = MakeMessage(window, message, wParam, lParam, 0);
    QueueAt(0)->input = 0;
    return 1;
}

static void RemoveAt(int index)
{
    // The usual case, the oldest message, costs nothing to take.
    if (index == 0)
    {
        queueStart = (queueStart + 1) % QUEUE_CAPACITY;
        queueCount--;
        return;
    }
    for (int i = index; i + 1 < queueCount; i++)
        *QueueAt(i) = *QueueAt(i + 1);
    queueCount--;
}

void X11ForgetWindowMessages(HWND window)
{
    for (int i = 0; i < queueCount;)
        if (QueueAt(i)->msg.hwnd == window)
            RemoveAt(i);
        else
            i++;
}

void X11NotePointer(int x, int y)
{
    pointer.x = x;
    pointer.y = y;
}

POINT X11LastPointer(void)
{
    return pointer;
}

// ============================================================================
// X events into the queue
// ============================================================================

static void PullXEvents(Display *display)
{
    while (QUEUE_CAPACITY - queueCount >= ROOM_FOR_ONE_EVENT && XPending(display))
    {
        XEvent event;
        XNextEvent(display, &event);
        X11TranslateEvent(&event);
    }
}

void X11WaitForMessage(int timeoutMs)
{
    Display *display = X11Display();
    if (queueCount || !display)
        return;
    if (XPending(display))
        return;
    struct pollfd connection;
    connection.fd = ConnectionNumber(display);
    connection.events = POLLIN;
    connection.revents = 0;
    poll(&connection, 1, timeoutMs);
}

// ============================================================================
// PeekMessageA
// ============================================================================

static int IsWindowOrChildOf(HWND window, HWND ancestor)
{
    for (; window; window = window->parent)
        if (window == ancestor)
            return 1;
    return 0;
}

static int Matches(const MSG *msg, HWND window, UINT filterMin, UINT filterMax)
{
    if (window && !IsWindowOrChildOf(msg->hwnd, window))
        return 0;
    if (filterMin == 0 && filterMax == 0)
        return 1;
    return msg->message >= filterMin && msg->message <= filterMax;
}

// Without its server the program cannot go on: its windows are asked to
// close, once, as the user would, so that it ends its run as it always does.
static void CloseWindowsOfLostDisplay(void)
{
    static int closed;
    if (closed)
        return;
    closed = 1;
    X11QueueCloseToTopLevelWindows();
}

BOOL PeekMessageA(MSG *msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    Display *display = X11Display();
    if (display)
    {
        X11KeepScreenSaverAway(display);
        PullXEvents(display);
    }
    if (X11DisplayLost())
        CloseWindowsOfLostDisplay();
    for (int i = 0; i < queueCount; i++)
    {
        if (!Matches(&QueueAt(i)->msg, window, filterMin, filterMax))
            continue;
        *msg = QueueAt(i)->msg;
        int mouse = X11IsMouseMessage(msg->message) && X11IsWindow(msg->hwnd);
        if (mouse && !msg->hwnd->parent)
            msg->lParam = X11ClientPointer(msg->hwnd, msg->pt);
        if (removeMessage & PM_REMOVE)
            RemoveAt(i);
        return TRUE;
    }
    return FALSE;
}

// ============================================================================
// Translation and dispatch
// ============================================================================

static int ScanCodeOf(LPARAM lParam)
{
    return (int)((lParam >> 16) & 0xFF);
}

BOOL TranslateMessage(const MSG *msg)
{
    if (!msg)
        return FALSE;
    UINT message = msg->message;
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN)
        return message == WM_KEYUP || message == WM_SYSKEYUP;
    // The character comes next, before anything queued after the key.
    int character = X11CharacterOfScanCode(ScanCodeOf(msg->lParam));
    if (character)
        X11QueueMessageFirst(msg->hwnd, message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
                             (WPARAM)character, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG *msg)
{
    if (!msg || !X11IsWindow(msg->hwnd))
        return 0;
    return msg->hwnd->windowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !X11IsWindow(window))
        return FALSE;
    return X11QueueMessage(window, message, wParam, lParam, 0);
}

void PostQuitMessage(int exitCode)
{
    X11QueueMessage(0, WM_QUIT, (WPARAM)exitCode, 0, 0);
}
