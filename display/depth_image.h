// The depth image as the offscreen target's depth buffer is read back: one
// float per pixel, rows from the bottom. A pixel the scene left empty holds
// exactly 1.0; the scan and the snapshot test its bits as a whole.
#pragma once
#include <stdint.h>

// The bit pattern of the float 1.0: the depth of a pixel the scene left empty.
enum : uint32_t
{
    DEPTH_EMPTY_BITS = 0x3F800000u
};
