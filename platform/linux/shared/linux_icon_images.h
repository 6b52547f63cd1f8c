// The program's icon, behind LoadIconA's HICON: its face at 16, 32 and 48
// pixels as the figure looks on the screen (the icon group of resource 102
// keeps the model's colours for Windows), each as 32-bit ARGB pixels, rows
// from the top, alpha the figure's coverage. Each window system shows it as
// it can (X11: the window's _NET_WM_ICON).
#pragma once
#include <stdint.h>

enum
{
    LINUX_ICON_IMAGE_COUNT = 3
};

struct LinuxIconImage
{
    int width;
    int height;
    const uint32_t *pixels; // width * height, 0xAARRGGBB
};

// Fixed data, written by nothing.
extern const LinuxIconImage LINUX_ICON_IMAGES[LINUX_ICON_IMAGE_COUNT];
