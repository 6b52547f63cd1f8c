// The program's window through a whole session on the layer: opened as the
// program opens it, shaped by a region, dragged, a message box shown and
// dismissed, and Esc to quit through the main loop's message pass.
#include "window_driver.h"

#include "app/message_pump.h"
#include "display/quit_flag.h"
#include "display/show_message.h"
#include "display/gl_window.h"
#include "display/key_table.h"
#include "display/shape_polygons.h"
#include "display/window_proc.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window.h"
#include "platform/win_region.h"
#include "support/depth_images.h"
#include "support/region_rects.h"

#include <X11/extensions/shape.h>
#include <X11/keysym.h>

// The virtual-key codes of the keys: a digit's or a letter's is the code of
// its (upper-case) character, an int so that it indexes the key tables.
enum
{
    LETTER_P_KEY = 'P'
};

// The window's bounding shape as the server holds it.
static std::vector<RECT> ShapeOf(HWND window)
{
    int count = 0, ordering = 0;
    XRectangle *rects =
        XShapeGetRectangles(X11Display(), X11Part(window)->xid, ShapeBounding, &count, &ordering);
    std::vector<RECT> shape;
    for (int i = 0; i < count; i++)
        shape.push_back(
            {rects[i].x, rects[i].y, rects[i].x + rects[i].width, rects[i].y + rects[i].height});
    if (rects)
        XFree(rects);
    return shape;
}

// Gives the window the region and checks the server's shape covers exactly
// what the region did.
static void ExpectShapedBy(HWND window, HRGN region)
{
    ASSERT_NE(region, nullptr);
    std::vector<RECT> given = RegionRects(region);
    ASSERT_TRUE(SetWindowRgn(window, region, TRUE));
    EXPECT_EQ(CoverageDifference(given, ShapeOf(window)), "")
        << given.size() << " rectangles given";
}

// WM_USER, posted before the box opens, dismisses it with Return once it is
// up; everything else is the program's.
static int boxSeen;

static LRESULT CALLBACK SessionProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_USER)
        return WindowProc(window, message, wParam, lParam);
    Window dialog = FindMessageBox();
    if (dialog && HasKeyboard(dialog))
    {
        boxSeen = 1;
        FakeTap(XK_Return);
    }
    else
        PostMessageA(window, WM_USER, 0, 0);
    return 0;
}

class ProgramWindowTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(X11Display(), nullptr) << "the tests need an X server";
        ResetProgramState();
        boxSeen = 0;
    }
    void TearDown() override
    {
        CloseProgramWindow();
        FakeButton(1, 0);
        ResetProgramState();
    }
};

TEST_F(ProgramWindowTest, WholeSessionOnTheLayer)
{
    HWND window = OpenProgramWindow(SessionProc);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ReadTextProperty(X11Part(window)->xid, "WM_NAME"), "Quorble Nimbol");

    // The silhouette of the worked example, polygon by polygon.
    const POINT points[] = {{1, 0}, {3, 0}, {4, 1}, {0, 1}, {5, 0}, {6, 0}, {6, 1}, {5, 1}, {0, 1},
                            {4, 1}, {5, 2}, {3, 2}, {3, 2}, {5, 2}, {5, 3}, {5, 3}, {0, 3}, {1, 3}};
    const int counts[] = {4, 4, 4, 4, 2};
    ExpectShapedBy(window, CreatePolyPolygonRgn(points, counts, 5, WINDING));

    ShowAndFocus(window);
    RECT start;
    ASSERT_TRUE(GetWindowRect(window, &start));
    EXPECT_EQ(start.left, 0);
    EXPECT_EQ(start.top, 0);

    // Drag: press on the window, two moves 2 and 3 pixels apart.
    FakePointer(3, 1);
    FakeButton(1, 1);
    FakePointer(4, 1);
    DispatchPending();
    FakePointer(6, 4);
    DispatchPending();
    FakeButton(1, 0);
    RECT moved;
    ASSERT_TRUE(GetWindowRect(window, &moved));
    EXPECT_EQ(moved.left, 3);
    EXPECT_EQ(moved.top, 4);

    // A key held when a message box opens is forgotten when it closes.
    FakeKey(XK_p, 1);
    DispatchPending();
    ASSERT_EQ(g_keyTable[LETTER_P_KEY], 1);
    PostMessageA(window, WM_USER, 0, 0);
    ShowMessage("Wrote image representation of depth buffer to '%s'.", "depth_test.bmp");
    EXPECT_EQ(boxSeen, 1);
    EXPECT_EQ(g_keyTable[LETTER_P_KEY], 0);
    FakeKey(XK_p, 0);

    // Esc ends the main loop.
    FakeTap(XK_Escape);
    int passes = 0;
    while (!g_quitFlag && passes < 1000)
    {
        if (!HandleOneMessage())
            DispatchPending();
        passes++;
    }
    EXPECT_EQ(g_quitFlag, 1);
    CloseProgramWindow();
    EXPECT_FALSE(X11IsWindow(window));
}

TEST_F(ProgramWindowTest, TakesAHugeSilhouetteWhole)
{
    // A 1-pixel checkerboard: over 150,000 rectangles, more than one X
    // request holds. The window stays hidden; a mapped one of these takes
    // Xvfb many seconds to paint.
    HWND window = OpenProgramWindow();
    ASSERT_NE(window, nullptr);
    DepthImage image = CheckerDepthImage(640, 480);
    std::vector<POINT> points(MaxShapePoints(image.width, image.height));
    std::vector<int> counts((size_t)image.width * image.height);
    ShapePolygons out = {points.data(), counts.data(), points.size(), counts.size(), 0, 0};
    BuildShapePolygons(image.depth.data(), image.width, image.height, 1, &out);
    HRGN region = CreatePolyPolygonRgn(points.data(), counts.data(), out.polygonCount, WINDING);
    ASSERT_GT(RegionRects(region).size(), 150000u);
    ExpectShapedBy(window, region);
}
