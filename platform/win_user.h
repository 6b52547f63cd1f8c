// USER32: window class, windows, the message queue, message boxes, window
// position. On Windows <windows.h>; on Linux our X11 layer.
#pragma once
#include "platform/win_types.h"
#include "platform/win_kernel.h"
#ifndef _WIN32
#include "platform/linux/shared/linux_win_user.h"
#endif
