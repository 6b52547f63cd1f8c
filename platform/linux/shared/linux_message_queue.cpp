// The queue, TranslateMessage, DispatchMessageA, PostMessageA and
// PostQuitMessage.
#include "platform/linux/shared/linux_message_queue.h"

#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/shared/linux_pointer_update.h"
#include "platform/linux/shared/linux_window.h"
#include "platform/linux/shared/linux_window_system.h"
#include "platform/linux/shared/mouse_move_merge.h"

enum
{
    QUEUE_CAPACITY = 4096
};

// A ring: queueStart is the slot of the oldest message, and the queueCount messages from there on,
// wrapping at the end, are in use.
static LinuxQueuedMessage queue[QUEUE_CAPACITY];
static int queueStart;
static int queueCount;
static POINT pointer;

// ---- The queue --------------------------------------------------------------

static LinuxQueuedMessage *QueueAt(int index)
{
    // Index 0 is the oldest message. With queueStart at 4095, index 1 wraps to slot 0.
    return &queue[(queueStart + index) % QUEUE_CAPACITY];
}

static MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    MSG msg;
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    // A time of 0 means now; pt is the pointer as last noted, so later movement does not change a
    // queued message.
    msg.time = time ? time : GetTickCount();
    msg.pt = pointer;
    return msg;
}

static int Append(const MSG *msg, int input)
{
    // A full queue refuses the new message and keeps the old ones.
    if (queueCount == QUEUE_CAPACITY)
        return 0;
    QueueAt(queueCount)->msg = *msg;
    QueueAt(queueCount)->input = input;
    queueCount++;
    return 1;
}

int LinuxQueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    MSG msg = MakeMessage(window, message, wParam, lParam, time);
    return Append(&msg, 0);
}

int LinuxQueueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD time)
{
    MSG msg = MakeMessage(window, message, wParam, lParam, time);
    // Comes before the merge, so that a move which gets no entry of its own is noted too.
    if (LinuxIsMouseMessage(message))
        LinuxNoteMouseHeard(&msg);
    // A merged move needs no slot, so it succeeds even when the queue is full.
    if (message == WM_MOUSEMOVE && PlatformMergeMouseMove(QueueAt, queueCount, &msg))
        return 1;
    return Append(&msg, 1);
}

int LinuxQueueMessageFirst(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (queueCount == QUEUE_CAPACITY)
        return 0;
    // Steps back one slot; adding the capacity first keeps the remainder from going negative, so 0
    // becomes 4095. Only after this does QueueAt(0) name the new slot.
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
    // Closes the gap by moving each later message down one, which keeps their order.
    for (int i = index; i + 1 < queueCount; i++)
        *QueueAt(i) = *QueueAt(i + 1);
    queueCount--;
}

void LinuxForgetWindowMessages(HWND window)
{
    // After a removal the next message has slid into index i, so i advances only when nothing was
    // removed.
    for (int i = 0; i < queueCount;)
        if (QueueAt(i)->msg.hwnd == window)
            RemoveAt(i);
        else
            i++;
}

void LinuxNotePointer(int x, int y)
{
    pointer.x = x;
    pointer.y = y;
}

POINT LinuxLastPointer(void)
{
    return pointer;
}

int LinuxQueuedMessageCount(void)
{
    return queueCount;
}

int LinuxQueueRoom(void)
{
    return QUEUE_CAPACITY - queueCount;
}

// ---- Taking messages --------------------------------------------------------

static int IsWindowOrChildOf(HWND window, HWND ancestor)
{
    // Reads the parent of queued windows, so a window's messages must be dropped with
    // LinuxForgetWindowMessages before its record goes away.
    for (; window; window = window->parent)
        if (window == ancestor)
            return 1;
    return 0;
}

static int Matches(const MSG *msg, HWND window, UINT filterMin, UINT filterMax)
{
    // A null window accepts every message; a given one also accepts its descendants' messages, but
    // not those queued without a window.
    if (window && !IsWindowOrChildOf(msg->hwnd, window))
        return 0;
    if (filterMin == 0 && filterMax == 0)
        return 1;
    return msg->message >= filterMin && msg->message <= filterMax;
}

// Takes the oldest match. Without PM_REMOVE the entry stays queued, and the position set below
// changes only the caller's copy.
BOOL LinuxTakeMessage(MSG *msg, HWND window, UINT filterMin, UINT filterMax, UINT removeMessage)
{
    for (int i = 0; i < queueCount; i++)
    {
        if (!Matches(&QueueAt(i)->msg, window, filterMin, filterMax))
            continue;
        *msg = QueueAt(i)->msg;
        int mouse = LinuxIsMouseMessage(msg->message) && LinuxIsWindow(msg->hwnd);
        // For a window without a parent the position is worked out on taking, from the pointer
        // stored when the message was queued.
        if (mouse && !msg->hwnd->parent)
            msg->lParam = LinuxClientPointer(msg->hwnd, msg->pt);
        if (removeMessage & PM_REMOVE)
            RemoveAt(i);
        return TRUE;
    }
    return FALSE;
}

// ---- Translation, dispatch and posting --------------------------------------

static int ScanCodeOf(LPARAM lParam)
{
    // Bits 16 to 23 hold the scan code: 0x001E0001 gives 0x1E.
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
    int character = LinuxCharacterOfScanCode(ScanCodeOf(msg->lParam));
    if (character)
        LinuxQueueMessageFirst(msg->hwnd, message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR,
                               (WPARAM)character, msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG *msg)
{
    // The window may have gone between taking the message and dispatching it.
    if (!msg || !LinuxIsWindow(msg->hwnd))
        return 0;
    return msg->hwnd->windowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (window && !LinuxIsWindow(window))
        return FALSE;
    return LinuxQueueMessage(window, message, wParam, lParam, 0);
}

void PostQuitMessage(int exitCode)
{
    // Goes to the back like any posted message, so what was queued earlier can be taken first.
    LinuxQueueMessage(0, WM_QUIT, (WPARAM)exitCode, 0, 0);
}
