// The newest input message decides: only a WM_MOUSEMOVE of the same window
// there can take the new one. Looking past posted messages costs a step each;
// the queue rarely holds more than a few.
#include "platform/linux/shared/mouse_move_merge.h"

static LinuxQueuedMessage *NewestInput(LinuxQueueAt queueAt, int count)
{
    for (int i = count - 1; i >= 0; i--)
    {
        LinuxQueuedMessage *queued = queueAt(i);
        if (queued->input)
            return queued;
    }
    return 0;
}

int PlatformMergeMouseMove(LinuxQueueAt queueAt, int count, const MSG *move)
{
    LinuxQueuedMessage *newest = NewestInput(queueAt, count);
    if (!newest || newest->msg.message != WM_MOUSEMOVE || newest->msg.hwnd != move->hwnd)
        return 0;
    newest->msg = *move;
    return 1;
}
