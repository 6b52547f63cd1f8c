// The window takes the model's outline: every frame the offscreen target's
// depth image is read back, cut into runs of model pixels, and the union of
// one small polygon per run becomes the window's region. The keys '1' and
// '2' shorten or lengthen how far each polygon reaches down; 'P' writes the
// depth image to a picture file.
#pragma once
#include "platform/win_types.h"

#include <stddef.h>
#include <stdint.h>

enum
{
    ROW_SPAN_MIN = 1,
    ROW_SPAN_MAX = 40
};

struct WindowShape
{
    // The shape buffers, made for bufferWidth x bufferHeight.
    float *depth;        // W*H floats as read back, rows bottom-up
    POINT *points;       // the polygons' vertices
    int *counts;         // points per polygon (W*H entries)
    size_t pointRoom;    // W*H, grown to MaxShapePoints once an image needs it
    int32_t bufferWidth; // -1 until the first frame
    int32_t bufferHeight;
    int32_t rowSpan;          // rows below its run that a polygon reaches, 1..40
    int32_t lastPolygonCount; // of the region last given; -1 when none was given
};

// Written only by UpdateWindowShape (and ResetWindowShape).
extern WindowShape g_windowShape;

// One frame's shape, with the offscreen target's context current: read
// back, snapshot while 'P' is down, row span keys, scan, region.
void UpdateWindowShape(void);

// Releases the shape buffers and puts back the start values (a fresh run).
void ResetWindowShape(void);
