// GDI pixel formats and buffer swaps, WGL contexts, and the WGL extension
// types and constants that the offscreen target uses.
#pragma once
#include "platform/win_types.h"
#ifdef _WIN32
#include <GL/gl.h>
#else
#include "platform/linux/shared/linux_wgl.h"
#endif
#include "platform/wgl_ext.h"
