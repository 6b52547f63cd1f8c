// The program's icon group (resource 102) and the files made from it: the
// .ico that the Windows build compiles in, its resource script, and the
// Linux layer's copy of the same pixels for the X window's icon.
#pragma once
#include "icon_palette.h"

#include <string>
#include <vector>

struct IconFormat
{
    int size;
    int colours;
};

enum
{
    ICON_IMAGE_COUNT = 3
};

// The group's images in the group's order.
extern const IconFormat g_iconFormats[ICON_IMAGE_COUNT];

void BuildIconImages(std::vector<PaletteImage> *images);

// The resource script that names the .ico as icon 102.
std::string IconResourceScript(void);

// The X window's icon sizes (what panels ask for), and
// platform/linux/shared/linux_icon_images.cpp: the face as the figure looks on
// the screen, in true colour, alpha its coverage.
extern const int g_x11IconSizes[3];
std::string X11IconImagesSource(void);

// The desktop's icon sizes (the hicolor theme's), and one such icon as RGBA
// pixels, rows from the top: the figure's colours, alpha its coverage.
extern const int g_hicolorSizes[4];
void BuildHicolorPixels(int size, std::vector<unsigned char> *rgba);
