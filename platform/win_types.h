// The base types of the Win32 API: handles, integers, POINT, RECT.
// On Windows they come from <windows.h>; on Linux from our own layer.
#pragma once
#ifdef _WIN32
// Only the window, GDI and kernel parts of the API, and no min/max macros
// (they would break std::min and std::max in code that includes this).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include "platform/linux/linux_win_types.h"
#endif
