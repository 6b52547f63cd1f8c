// Palette images: the picture reduced to a fixed number of colours by median
// cut. Entry 0 is black and is what every transparent pixel holds, as the
// icon format wants (the screen shows through where the mask is set and the
// colour is black).
#pragma once
#include "icon_picture.h"

#include <stdint.h>
#include <vector>

struct PaletteColour
{
    uint8_t red, green, blue;
};

struct PaletteImage
{
    int size;
    std::vector<PaletteColour> palette; // exactly the colour count given
    std::vector<uint8_t> indices;       // rows from the top
    std::vector<uint8_t> opaque;        // 1 where the figure covers the pixel
};

void ReducePicture(const IconPicture &picture, int colourCount, PaletteImage *image);
