// The Windows icon file: a directory of images, each a device-independent
// bitmap of palette colours followed by its 1-bit transparency mask.
#pragma once
#include "icon_palette.h"

#include <vector>

// The bytes of an .ico holding `images` in the given order; each image's
// bit count follows from its palette (16 colours: 4 bits, 256: 8 bits).
void BuildIconFile(const std::vector<PaletteImage> &images, std::vector<unsigned char> *bytes);
