// Writes 8-bit RGB and RGBA pictures as PNG files, uncompressed (stored deflate
// blocks) or, for files that ship, deflated: no library needed, any viewer
// reads them.
#pragma once
#include <vector>

// rgb holds height rows of width pixels, top row first. 1 on success.
int WritePng(const char *path, const std::vector<unsigned char> &rgb, int width, int height);
// The same with an alpha byte after each pixel's colour (0 transparent).
int WritePngRgba(const char *path, const std::vector<unsigned char> &rgba, int width, int height);
// The same compressed (deflate.h), for files that ship: the desktop's icons.
int WritePngRgbaDeflated(const char *path, const std::vector<unsigned char> &rgba, int width,
                         int height);
