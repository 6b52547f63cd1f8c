// How a thread's queue keeps mouse moves, as Windows keeps them: a window has
// at most one WM_MOUSEMOVE waiting behind its other input. A new move takes
// the place of the waiting one, with the newer position, key state and time,
// when nothing else came in from the mouse or the keyboard since; a button or
// a key in between keeps both, so the order of input is never changed.
// Posted messages are not input: they neither merge nor stand in the way.
// Nothing here knows the window system; each port's queue calls it.
#pragma once
#include "platform/linux/shared/linux_win_user.h"

struct LinuxQueuedMessage
{
    MSG msg;
    int input; // 1: from the mouse or the keyboard (or made up as such); 0: posted
};

// The queue as the rule reads it: index 0 is the oldest of `count` messages.
typedef LinuxQueuedMessage *(*LinuxQueueAt)(int index);

// 1 when `move` went into the window's waiting WM_MOUSEMOVE (the queue holds
// it now), 0 when the caller must append it.
int PlatformMergeMouseMove(LinuxQueueAt queueAt, int count, const MSG *move);
