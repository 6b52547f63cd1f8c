// Width, height, row span and depth values (NaN, infinities, values above
// 1.0, negative zero among them) -> the silhouette scan -> the one-pass
// polygon region. The scan must give the polygons of a literal reading of
// the rules and never write past its arrays, also when they are too small;
// the region must be well banded and cover exactly the pixels that a
// per-pixel winding count says the polygons cover.
#pragma once
#include <stddef.h>
#include <stdint.h>

void CheckShape(const uint8_t *data, size_t size);
