// The icon's picture: the figure's face seen from the front, drawn from the
// same meshes as the shipped model, at any square size.
#pragma once
#include <stdint.h>
#include <vector>

struct IconPixel
{
    uint8_t red, green, blue;
    uint8_t opaque;   // 1 where the figure covers the pixel (a third of it at least)
    uint8_t coverage; // how much of the pixel the figure covers, 0 to 255
};

struct IconPicture
{
    int size;                      // width and height
    std::vector<IconPixel> pixels; // rows from the top
};

// How the face is coloured: with the model's own materials (the icon group
// and the desktop's icons), or as the toy shows the figure on the screen,
// where its one pink light alone gives every surface its colour (the X
// window's icon, which a panel shows beside the figure itself).
enum IconLook
{
    ICON_LOOK_MATERIALS,
    ICON_LOOK_ON_SCREEN
};

// Draws the face at `size` x `size` pixels. The same size gives the same
// pixels on every run.
void DrawIconPicture(int size, IconPicture *picture, IconLook look = ICON_LOOK_MATERIALS);
