// The pictures of the program's icon (resource 102): the three images of
// its icon group (32 x 32 in 16 colours, 48 x 48 and 32 x 32 in 256), each
// as 32-bit ARGB pixels, rows from the top, alpha 0 outside the figure.
#pragma once
#include <stdint.h>

enum
{
    X11_ICON_IMAGE_COUNT = 3
};

struct LinuxIconImage
{
    int width;
    int height;
    const uint32_t *pixels; // width * height, 0xAARRGGBB
};

// Fixed data, written by nothing.
extern const LinuxIconImage X11_ICON_IMAGES[X11_ICON_IMAGE_COUNT];
