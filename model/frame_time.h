// The frame time: milliseconds from the tick count, taken at the start of
// every scene update; 0 before the first frame.
// Written only by UpdateScene; the object transforms compare it with stamps.
#pragma once
#include <stdint.h>

extern uint32_t g_frameTime;
