// UpdateWindowShape end to end: a depth image drawn into a real GL context,
// read back, and the shape that a real X window gets from it.
#include <gtest/gtest.h> // before Xlib, whose None and Bool are macros

#include "display/depth_snapshot.h"
#include "display/gl_window.h"
#include "display/key_table.h"
#include "display/viewport_size.h"
#include "display/window_shape.h"
#include "platform/gl.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gdi_region.h"
#include "support/depth_images.h"
#include "support/gl_test_context.h"
#include "support/literal_shape_scan.h"
#include "support/message_box_answers.h"
#include "support/region_rects.h"
#include "support/shape_window.h"
#include "support/temp_folder.h"

#include <stdio.h>
#include <unistd.h>

// The virtual-key codes of the keys: a digit's or a letter's is the code of
// its (upper-case) character, an int so that it indexes the key tables.
enum
{
    DIGIT_1_KEY = '1',
    DIGIT_2_KEY = '2',
    LETTER_P_KEY = 'P'
};

// A shape buffer that cannot be had must come back as null, not abort.
extern "C" const char *__asan_default_options()
{
    return "allocator_may_return_null=1";
}

namespace
{

// Puts `image` into the current context's depth buffer.
void DrawDepth(const DepthImage &image)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS); // depth is written only while the test is on
    glDepthMask(GL_TRUE);
    glRasterPos2f(-1, -1);
    glDrawPixels(image.width, image.height, GL_DEPTH_COMPONENT, GL_FLOAT, image.depth.data());
    glFinish();
}

// The region that the image's silhouette should give, as rectangles.
std::vector<RECT> ExpectedShape(const DepthImage &image, int rowSpan)
{
    LiteralShape shape = LiteralShapeScan(image.depth.data(), image.width, image.height, rowSpan);
    if (shape.counts.empty())
        return {};
    HRGN region = CreatePolyPolygonRgn(shape.points.data(), shape.counts.data(),
                                       (int)shape.counts.size(), WINDING);
    std::vector<RECT> rects = RegionRects(region);
    DeleteObject(region);
    return rects;
}

int LiteralPolygonCount(const DepthImage &image, int rowSpan)
{
    return (int)LiteralShapeScan(image.depth.data(), image.width, image.height, rowSpan)
        .counts.size();
}

class WindowShapeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ResetWindowShape();
        ClearKeyTables();
        liveAtStart = GdiLiveRegionCount();
        ASSERT_TRUE(CreateShapeTestWindow(&window, 640, 480, 0));
        g_glWindow.window = window.hwnd;
        UseSize(64, 48);
    }
    void TearDown() override
    {
        PlatformClearFaults();
        g_glWindow.window = 0;
        DestroyShapeTestWindow(&window);
        DestroyGLTestContext();
        ResetWindowShape();
        ClearKeyTables();
        EXPECT_EQ(liveAtStart, GdiLiveRegionCount()) << "a region was left behind";
    }

    void UseSize(int width, int height)
    {
        ASSERT_TRUE(CreateGLTestContext(width, height));
        g_viewportSize.width = width;
        g_viewportSize.height = height;
    }

    // One frame over `image`.
    void Frame(const DepthImage &image)
    {
        DrawDepth(image);
        UpdateWindowShape();
    }

    std::string Shape()
    {
        return DescribeRects(WindowShapeRects(&window));
    }

    ShapeTestWindow window;
    int liveAtStart = 0;
};

const RECT MARK = {1, 2, 3, 4};

} // namespace

// ---- The region table -------------------------------------------------------

TEST_F(WindowShapeTest, FramesGiveRegionsAsTheTableSays)
{
    DepthImage empty = FigureDepthImage(64, 48, 0);
    for (float &d : empty.depth)
        d = 1.0f;
    DepthImage figure = FigureDepthImage(64, 48, 2);
    DepthImage other = FigureDepthImage(64, 48, 5);
    int figureCount = LiteralPolygonCount(figure, 1);
    ASSERT_GT(figureCount, 0);

    struct Step
    {
        const char *what;
        const DepthImage *image;
        bool expectRegionCall; // else the window keeps the marked shape
        int lastCount;
    } steps[] = {
        {"the first frame, empty: the empty region all the same", &empty, true, 0},
        {"empty again: no call", &empty, false, 0},
        {"a silhouette", &figure, true, figureCount},
        {"the same silhouette: a new region all the same", &figure, true, figureCount},
        {"another silhouette", &other, true, LiteralPolygonCount(other, 1)},
        {"empty after a silhouette: the empty region", &empty, true, 0},
        {"and then no call", &empty, false, 0},
    };
    for (const Step &step : steps)
    {
        SetWindowShapeDirectly(&window, MARK);
        Frame(*step.image);
        if (step.expectRegionCall)
            EXPECT_EQ("",
                      CoverageDifference(ExpectedShape(*step.image, 1), WindowShapeRects(&window)))
                << step.what;
        else
            EXPECT_EQ(DescribeRects({MARK}), Shape()) << step.what;
        EXPECT_EQ(step.lastCount, g_windowShape.lastPolygonCount) << step.what;
        EXPECT_EQ(liveAtStart, GdiLiveRegionCount()) << step.what;
    }
}

// A refused region is deleted at once; a region that could not be made
// leaves the window as it was.
TEST_F(WindowShapeTest, RefusedAndMissingRegions)
{
    DepthImage figure = FigureDepthImage(64, 48, 1);
    SetWindowShapeDirectly(&window, MARK);
    PlatformSetFault("SetWindowRgn", 1);
    Frame(figure);
    EXPECT_EQ(DescribeRects({MARK}), Shape());
    EXPECT_EQ(liveAtStart, GdiLiveRegionCount()) << "the refused region was not deleted";
    EXPECT_EQ(LiteralPolygonCount(figure, 1), g_windowShape.lastPolygonCount);
    PlatformClearFaults();

    ResetWindowShape();
    for (const char *call : {"CreatePolyPolygonRgn", "CreateRectRgn"})
    {
        PlatformSetFault(call, 1);
        DepthImage image = figure;
        if (std::string(call) == "CreateRectRgn")
            for (float &d : image.depth)
                d = 1.0f;
        Frame(image);
        EXPECT_EQ(DescribeRects({MARK}), Shape()) << call;
        EXPECT_EQ(-1, g_windowShape.lastPolygonCount) << call;
        PlatformClearFaults();
    }
}

// ---- Keys -------------------------------------------------------------------

TEST_F(WindowShapeTest, RowSpanKeysActInEveryFrameWhileHeld)
{
    DepthImage figure = FigureDepthImage(64, 48, 3);
    struct Step
    {
        const char *what;
        int key1, key2, handled1, handled2, frames, rowSpan;
    } steps[] = {
        {"'2' held raises it by one a frame", 0, 1, 0, 0, 3, 4},
        {"up to 40", 0, 1, 0, 0, 45, 40},
        {"both held: only '1' acts", 1, 1, 0, 0, 5, 35},
        {"a handled '1' does nothing, so '2' acts", 1, 1, 1, 0, 2, 37},
        {"both handled: nothing", 1, 1, 1, 1, 4, 37},
        {"'1' held lowers it to 1", 1, 0, 0, 0, 50, 1},
        {"no key: it stays", 0, 0, 0, 0, 3, 1},
    };
    for (const Step &step : steps)
    {
        g_keyTable[DIGIT_1_KEY] = step.key1;
        g_keyTable[DIGIT_2_KEY] = step.key2;
        g_handledKeys[DIGIT_1_KEY] = step.handled1;
        g_handledKeys[DIGIT_2_KEY] = step.handled2;
        for (int i = 0; i < step.frames; i++)
            Frame(figure);
        EXPECT_EQ(step.rowSpan, g_windowShape.rowSpan) << step.what;
        // The new span already shaped this frame.
        EXPECT_EQ(
            "", CoverageDifference(ExpectedShape(figure, step.rowSpan), WindowShapeRects(&window)))
            << step.what;
    }
}

TEST_F(WindowShapeTest, PWritesTheSnapshotWhileHeld)
{
    TempFolder folder;
    char start[1024];
    ASSERT_TRUE(getcwd(start, sizeof start));
    ASSERT_EQ(0, chdir(folder.Path().c_str()));
    DepthImage figure = FigureDepthImage(64, 48, 4);

    // With no window there is no box (and the region is refused and
    // deleted): the snapshot is written in every frame.
    g_glWindow.window = 0;
    g_keyTable[LETTER_P_KEY] = 1;
    Frame(figure);
    std::vector<uint8_t> expected(DepthSnapshotSize(64, 48));
    ComposeDepthSnapshot(g_windowShape.depth, 64, 48, expected.data());
    std::vector<uint8_t> written(expected.size() + 1);
    FILE *f = fopen(DEPTH_SNAPSHOT_FILE, "rb");
    ASSERT_TRUE(f);
    EXPECT_EQ(expected.size(), fread(written.data(), 1, written.size(), f));
    fclose(f);
    written.resize(expected.size());
    EXPECT_EQ(expected, written);

    // With the program's window the box shows once: closing it clears the
    // key tables, so the key no longer counts as down.
    g_handledKeys[LETTER_P_KEY] = 1;
    unlink(DEPTH_SNAPSHOT_FILE);
    Frame(figure);
    EXPECT_NE(0, access(DEPTH_SNAPSHOT_FILE, F_OK)) << "a handled 'P' writes nothing";
    g_handledKeys[LETTER_P_KEY] = 0;

    ASSERT_TRUE(OpenMessageBoxOwner());
    AnswerNextMessageBox();
    Frame(figure);
    Frame(figure);
    std::vector<AnsweredBox> boxes = TakeAnsweredBoxes();
    CloseMessageBoxOwner();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("Wrote image representation of depth buffer to 'depth_test.bmp'.", boxes[0].text);
    EXPECT_EQ(0, g_keyTable[LETTER_P_KEY]);
    EXPECT_EQ(0, chdir(start));
}

// ---- Buffers ----------------------------------------------------------------

TEST_F(WindowShapeTest, ASizeChangeMakesTheBuffersAgain)
{
    Frame(FigureDepthImage(64, 48, 1));
    EXPECT_EQ(64, g_windowShape.bufferWidth);
    const float *before = g_windowShape.depth;
    Frame(FigureDepthImage(64, 48, 2));
    EXPECT_EQ(before, g_windowShape.depth) << "the same size keeps its buffers";

    UseSize(33, 17);
    DepthImage small = FigureDepthImage(33, 17, 3);
    Frame(small);
    EXPECT_EQ(33, g_windowShape.bufferWidth);
    EXPECT_EQ(17, g_windowShape.bufferHeight);
    EXPECT_EQ((size_t)33 * 17, g_windowShape.pointRoom);
    EXPECT_EQ("", CoverageDifference(ExpectedShape(small, 1), WindowShapeRects(&window)));
}

// Alternating model and empty pixels need about twice the W*H points the
// arrays start with: the point array grows and the whole shape is made.
TEST_F(WindowShapeTest, MoreRunsThanTheArraysHoldGrowThePointArray)
{
    for (const DepthImage &image : {StripesDepthImage(64, 48), CheckerDepthImage(64, 48)})
    {
        Frame(image);
        EXPECT_EQ((size_t)4 * 32 * 48, g_windowShape.pointRoom);
        EXPECT_EQ(LiteralPolygonCount(image, 1), g_windowShape.lastPolygonCount);
        EXPECT_EQ("", CoverageDifference(ExpectedShape(image, 1), WindowShapeRects(&window)));
    }
}

// Buffers that cannot be had skip the frame's shape: no read-back into
// nothing, no region call, and the window keeps its region.
TEST_F(WindowShapeTest, BuffersThatCannotBeHadSkipTheFrame)
{
    DepthImage figure = FigureDepthImage(64, 48, 6);
    Frame(figure);
    std::string shape = Shape();
    int count = g_windowShape.lastPolygonCount;

    g_viewportSize.width = 1 << 20; // 4 TiB of depth image
    g_viewportSize.height = 1 << 20;
    UpdateWindowShape();
    EXPECT_EQ(shape, Shape());
    EXPECT_EQ(count, g_windowShape.lastPolygonCount);
    EXPECT_EQ(nullptr, g_windowShape.depth);

    g_viewportSize.width = 64;
    g_viewportSize.height = 48;
    SetWindowShapeDirectly(&window, MARK);
    Frame(figure);
    EXPECT_EQ(shape, Shape()) << "the next frame with memory shapes the window again";
}
