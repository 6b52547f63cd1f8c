/*
 * Turns fuzzer bytes into a run of up to twelve small frames and holds UpdateWindowShape to a
 * second, literal scan of the same depth image. Inputs go in through the globals g_keyTable,
 * g_viewportSize and g_glSink, and results are read from g_windowShape. State carries over from
 * frame to frame, so the expected row span is tracked alongside, while the region count must stay
 * at its starting value.
 */
#include "frame_shape_check.h"

#include "fuzz_check.h"
#include "gl_sink.h"
#include "shape_check.h"

#include "display/key_table.h"
#include "display/viewport_size.h"
#include "display/window_shape.h"
#include "platform/linux/shared/gdi_region.h"
#include "support/literal_shape_scan.h"

#include <string.h>
#include <unistd.h>

#include <vector>

enum
{
    MAX_FRAMES = 12,
    KEY_ONE = 0x31,
    KEY_TWO = 0x32,
    KEY_P = 0x50
};

// The picture that 'P' writes goes to the scratch folder; with no window its
// message box shows nowhere.
static void WorkInScratchFolder(void)
{
    // The working directory belongs to the process, so one chdir serves every later input.
    static int moved = 0;
    if (!moved)
        FUZZ_CHECK(chdir(FuzzScratchFolder()) == 0, "no scratch folder to work in");
    moved = 1;
}

static void CheckFrame(int width, int height, int keys, int *rowSpan, int liveRegions,
                       const std::vector<float> &depth)
{
    memset(g_keyTable, 0, sizeof g_keyTable);
    g_keyTable[KEY_ONE] = keys & 1;
    g_keyTable[KEY_TWO] = (keys >> 1) & 1;
    // Bits 2, 3 and 4 must all be set: keys 0x1D holds '1' and 'P', keys 0x0D holds '1' alone.
    g_keyTable[KEY_P] = (keys & 0x1C) == 0x1C; // one frame in eight at most
    g_viewportSize.width = width;
    g_viewportSize.height = height;
    g_glSink.depthImage = depth.data();
    g_glSink.depthWidth = width;
    g_glSink.depthHeight = height;
    // The counter runs on across frames, so the difference is what must be one.
    int reads = g_glSink.depthReads;

    UpdateWindowShape();

    FUZZ_CHECK(g_glSink.depthReads == reads + 1, "the frame read the depth %d times",
               g_glSink.depthReads - reads);
    FUZZ_CHECK(g_windowShape.bufferWidth == width && g_windowShape.bufferHeight == height,
               "buffers for %dx%d in a %dx%d frame", g_windowShape.bufferWidth,
               g_windowShape.bufferHeight, width, height);
    // Compared as bytes, since a NaN depth would not equal itself as a float.
    FUZZ_CHECK(memcmp(g_windowShape.depth, depth.data(), depth.size() * sizeof(float)) == 0,
               "the depth image is not what was read back");

    // '1' wins over '2'; the span stays within 1..40.
    if (keys & 1)
        *rowSpan = *rowSpan > ROW_SPAN_MIN ? *rowSpan - 1 : ROW_SPAN_MIN;
    else if (keys & 2)
        *rowSpan = *rowSpan < ROW_SPAN_MAX ? *rowSpan + 1 : ROW_SPAN_MAX;
    FUZZ_CHECK(g_windowShape.rowSpan == *rowSpan, "row span %d, the keys give %d",
               g_windowShape.rowSpan, *rowSpan);

    // The scan takes the span after this frame's key, so a key press must already count in the
    // frame that sees it.
    LiteralShape literal = LiteralShapeScan(depth.data(), width, height, *rowSpan);
    int n = (int)literal.counts.size();
    FUZZ_CHECK(g_windowShape.lastPolygonCount == n, "%d polygons given, the scan has %d",
               g_windowShape.lastPolygonCount, n);
    // This has to hold before the loop below reads that many points.
    FUZZ_CHECK(g_windowShape.pointRoom >= literal.points.size(), "%zu points made in room for %zu",
               literal.points.size(), g_windowShape.pointRoom);
    for (size_t i = 0; i < literal.points.size(); ++i)
        FUZZ_CHECK(g_windowShape.points[i].x == literal.points[i].x &&
                       g_windowShape.points[i].y == literal.points[i].y,
                   "point %zu of a %dx%d frame is (%ld, %ld), not (%ld, %ld)", i, width, height,
                   (long)g_windowShape.points[i].x, (long)g_windowShape.points[i].y,
                   (long)literal.points[i].x, (long)literal.points[i].y);
    for (int i = 0; i < n; ++i)
        FUZZ_CHECK(g_windowShape.counts[i] == literal.counts[i], "count %d is %d, not %d", i,
                   g_windowShape.counts[i], literal.counts[i]);
    // Compared with the count from before the first frame, so a region left by one frame cannot be
    // hidden by the next.
    FUZZ_CHECK(GdiLiveRegionCount() == liveRegions, "a refused region was not deleted");
}

void CheckFrameShapes(const uint8_t *data, size_t size)
{
    WorkInScratchFolder();
    ResetWindowShape();
    ClearKeyTables();
    GLSinkReset();
    int liveRegions = GdiLiveRegionCount();

    FuzzBytes bytes = {data, size, 0};
    int width = 1, height = 1, rowSpan = ROW_SPAN_MIN;
    for (int frame = 0; frame < MAX_FRAMES && bytes.used < bytes.size; ++frame)
    {
        // A size byte below 0x80 keeps the last frame's size.
        uint8_t sizeCode = TakeByte(&bytes);
        if (sizeCode >= 0x80 || frame == 0)
        {
            // Both sides come out as 1 to 20. Code 0x95 gives 0x15 = 21, 21 % 20 = 1, so width 2.
            // The height byte is taken just when the size changes.
            width = 1 + (sizeCode & 0x7F) % 20;
            height = 1 + TakeByte(&bytes) % 20;
        }
        int keys = TakeByte(&bytes);
        std::vector<float> depth((size_t)width * height);
        for (float &d : depth)
            d = TakeDepth(&bytes);
        CheckFrame(width, height, keys, &rowSpan, liveRegions, depth);
    }
    ResetWindowShape();
    // The pointer still refers to the last frame's vector, which is gone by now. With null, a
    // stray read-back fails its check instead of reading freed memory.
    g_glSink.depthImage = 0;
}

static int registered = RegisterFuzzCheck("frames", CheckFrameShapes);
