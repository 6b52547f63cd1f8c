// The silhouette polygons of one depth image: every run of model pixels on a
// screen row becomes one small polygon reaching rowSpan rows down, so that
// their union is the window's outline. Pure: no GL, no window, no globals.
#pragma once
#include "display/depth_image.h"
#include "platform/win_types.h"

#include <stddef.h>
#include <stdint.h>

// Where the polygons go and how much room there is. The scan never writes
// past pointCapacity points or countCapacity counts.
struct ShapePolygons
{
    POINT *points;        // the vertices, one polygon after another
    int *counts;          // 2 or 4 per polygon, in the order they are made
    size_t pointCapacity; // room in points
    size_t countCapacity; // room in counts
    int polygonCount;     // result: polygons made
    size_t pointCount;    // result: points used
};

// Scans `depth` (width x height floats, rows bottom-up) into `out`; a
// rowSpan below 1 counts as 1. Returns 1
// when every run got its polygon; 0 when the room ran out, and then `out`
// holds the complete polygons that fitted, in order, and nothing beyond.
int BuildShapePolygons(const float *depth, int width, int height, int rowSpan, ShapePolygons *out);

// The most points any width x height image can need: a run takes up to 4
// points and needs at least 2 columns (its start and the stop after it).
size_t MaxShapePoints(int width, int height);
