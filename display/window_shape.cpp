// The window's shape from the depth buffer.
#include "display/window_shape.h"

#include "display/depth_snapshot.h"
#include "display/gl_window.h"
#include "display/key_table.h"
#include "display/shape_polygons.h"
#include "display/viewport_size.h"
#include "platform/common/grow_array.h"
#include "platform/gl.h"
#include "platform/win_region.h"

#include <stdint.h>
#include <stdlib.h>

WindowShape g_windowShape = {0, 0, 0, 0, -1, -1, ROW_SPAN_MIN, -1};

// The virtual-key codes of the main keyboard's '1', '2' and 'P'.
enum
{
    KEY_SPAN_DOWN = 0x31,
    KEY_SPAN_UP = 0x32,
    KEY_SNAPSHOT = 0x50
};

// ---- Shape buffers ----------------------------------------------------------

static void FreeShapeBuffers(void)
{
    free(g_windowShape.depth);
    free(g_windowShape.points);
    free(g_windowShape.counts);
    g_windowShape.depth = 0;
    g_windowShape.points = 0;
    g_windowShape.counts = 0;
    g_windowShape.pointRoom = 0;
    g_windowShape.bufferWidth = -1;
    g_windowShape.bufferHeight = -1;
}

// Makes the buffers again when the size changed. 0 when memory runs out:
// then there are none, and the next frame tries again.
static int PrepareShapeBuffers(int width, int height)
{
    if (width == g_windowShape.bufferWidth && height == g_windowShape.bufferHeight &&
        g_windowShape.depth)
        return 1;
    FreeShapeBuffers();
    if (width <= 0 || height <= 0)
        return 0;
    size_t area = (size_t)width * (size_t)height;
    if (area / (size_t)width != (size_t)height || area > SIZE_MAX / sizeof(POINT))
        return 0;
    g_windowShape.depth = (float *)malloc(area * sizeof(float));
    g_windowShape.points = (POINT *)malloc(area * sizeof(POINT));
    g_windowShape.counts = (int *)malloc(area * sizeof(int));
    if (!g_windowShape.depth || !g_windowShape.points || !g_windowShape.counts)
    {
        FreeShapeBuffers();
        return 0;
    }
    g_windowShape.pointRoom = area;
    g_windowShape.bufferWidth = width;
    g_windowShape.bufferHeight = height;
    return 1;
}

// An image with more runs than W*H points hold (alternating model and empty
// pixels): the point array grows, once per size, to what any image can need.
static int GrowPointArray(int width, int height)
{
    size_t runsPerRow = ((size_t)width + 1) / 2;
    if (runsPerRow > SIZE_MAX / sizeof(POINT) / 4 / (size_t)height)
        return 0;
    return GrowArray(&g_windowShape.points, &g_windowShape.pointRoom,
                     MaxShapePoints(width, height));
}

void ResetWindowShape(void)
{
    FreeShapeBuffers();
    g_windowShape.rowSpan = ROW_SPAN_MIN;
    g_windowShape.lastPolygonCount = -1;
}

// ---- Keys -------------------------------------------------------------------

// Down, and not taken as handled; nothing marks a key handled, so a held key
// acts in every frame.
static int KeyActs(int key)
{
    return g_keyTable[key] && !g_handledKeys[key];
}

static void AdjustRowSpan(void)
{
    if (KeyActs(KEY_SPAN_DOWN))
    {
        if (--g_windowShape.rowSpan < ROW_SPAN_MIN)
            g_windowShape.rowSpan = ROW_SPAN_MIN;
    }
    else if (KeyActs(KEY_SPAN_UP))
    {
        if (++g_windowShape.rowSpan > ROW_SPAN_MAX)
            g_windowShape.rowSpan = ROW_SPAN_MAX;
    }
}

// ---- Scan and region --------------------------------------------------------

// The polygons of this frame's depth image; -1 when they do not fit and the
// array cannot grow.
static int ScanSilhouette(int width, int height)
{
    ShapePolygons out = {g_windowShape.points,
                         g_windowShape.counts,
                         g_windowShape.pointRoom,
                         (size_t)width * (size_t)height,
                         0,
                         0};
    if (BuildShapePolygons(g_windowShape.depth, width, height, g_windowShape.rowSpan, &out))
        return out.polygonCount;
    if (!GrowPointArray(width, height))
        return -1;
    out.points = g_windowShape.points;
    out.pointCapacity = g_windowShape.pointRoom;
    BuildShapePolygons(g_windowShape.depth, width, height, g_windowShape.rowSpan, &out);
    return out.polygonCount;
}

// The window takes the region; one it refuses is the program's to delete.
static void GiveRegion(HRGN region)
{
    if (!SetWindowRgn(g_glWindow.window, region, TRUE))
        DeleteObject(region);
}

static void ApplyShape(int polygonCount)
{
    HRGN region;
    if (polygonCount == 0)
    {
        if (g_windowShape.lastPolygonCount == 0)
            return; // already empty: no call at all
        region = CreateRectRgn(0, 0, 0, 0);
    }
    else
        region =
            CreatePolyPolygonRgn(g_windowShape.points, g_windowShape.counts, polygonCount, WINDING);
    // No region made: a null region would show the whole window, so the
    // window keeps the one it has and the next frame tries again.
    if (!region)
        return;
    GiveRegion(region);
    g_windowShape.lastPolygonCount = polygonCount;
}

void UpdateWindowShape(void)
{
    int width = g_viewportSize.width, height = g_viewportSize.height;
    // Without buffers the frame has no shape; the window keeps its region.
    if (!PrepareShapeBuffers(width, height))
        return;
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, g_windowShape.depth);
    if (KeyActs(KEY_SNAPSHOT))
        WriteDepthSnapshot(g_windowShape.depth, width, height);
    AdjustRowSpan();
    int polygonCount = ScanSilhouette(width, height);
    if (polygonCount >= 0)
        ApplyShape(polygonCount);
}
