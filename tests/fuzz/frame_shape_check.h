// A run of frames -> UpdateWindowShape, each frame with its own viewport
// size, keys ('1', '2', now and then 'P') and depth image read back through
// the GL sink. The shape buffers must follow the size, the row span the
// keys, the polygons the literal scan (also for images that outgrow W x H
// points), and no region may be left behind; the window refuses every
// region here (there is none), which the program must then delete.
#pragma once
#include <stddef.h>
#include <stdint.h>

void CheckFrameShapes(const uint8_t *data, size_t size);
