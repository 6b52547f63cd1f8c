// Writes 8-bit RGB pictures as PNG files, uncompressed (stored deflate
// blocks): no library needed, any viewer reads them.
#pragma once
#include <vector>

// rgb holds height rows of width pixels, top row first. 1 on success.
int WritePng(const char *path, const std::vector<unsigned char> &rgb, int width, int height);
