// The base types of the Win32 API: handles, integers, POINT, RECT.
// On Windows they come from <windows.h>; on Linux from our own layer.
#pragma once
#ifdef _WIN32
#include <windows.h>
#else
#include "platform/linux/linux_win_types.h"
#endif
