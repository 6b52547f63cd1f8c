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
// <windows.h> defines near and far as empty words, left from 16-bit pointers;
// the system's code uses them as names (a near plane, a near pixel). FAR and
// NEAR, which some SDKs spell with them, stay empty.
#undef near
#undef far
#undef NEAR
#undef FAR
#define NEAR
#define FAR
#else
#include "platform/linux/shared/linux_win_types.h"
#endif
