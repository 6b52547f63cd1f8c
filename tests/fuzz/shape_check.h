// Width, height, row span and depth values (NaN, infinities, values above
// 1.0, negative zero among them) -> the silhouette scan -> the one-pass
// polygon region. The scan must give the polygons of a literal reading of
// the rules and never write past its arrays, also when they are too small;
// the region must be well banded and cover exactly the pixels that a
// per-pixel winding count says the polygons cover.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "fuzz_check.h"

#include <vector>

void CheckShape(const uint8_t *data, size_t size);

struct ShapeInput
{
    int width, height, rowSpan, fillMode;
    std::vector<float> depth; // rows bottom-up, as read back
};

// One depth value: mostly the values that matter to the two pixel tests
// (1.0, NaN, infinities, values just above and below 1.0, -0.0); a byte of
// 0xF0 or more takes the next four bytes as the float's own bits.
float TakeDepth(FuzzBytes *bytes);
