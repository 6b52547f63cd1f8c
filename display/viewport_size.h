// The viewport size: width and height last given to ResizeViewport after its
// clamping; 0 x 0 at start. It sizes the offscreen target, the depth
// read-back and the presentation quad.
#pragma once
#include <stdint.h>

struct ViewportSize
{
    int32_t width;
    int32_t height;
};

// Written only by ResizeViewport.
extern ViewportSize g_viewportSize;
