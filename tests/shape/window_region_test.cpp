// SetWindowRgn on a real X server: the region becomes the window's bounding
// shape, whole, however many rectangles it has; a refused region stays the
// caller's.
#include <gtest/gtest.h> // before Xlib, whose None and Bool are macros

#include "display/shape_polygons.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/shared/gdi_region.h"
#include "support/depth_images.h"
#include "support/region_rects.h"
#include "support/shape_window.h"

#include <X11/Xlib.h>

#include <string.h>

namespace
{

HRGN SilhouetteRegion(const DepthImage &image, int rowSpan)
{
    std::vector<POINT> points(MaxShapePoints(image.width, image.height));
    std::vector<int> counts((size_t)image.width * (size_t)image.height);
    ShapePolygons out = {points.data(), counts.data(), points.size(), counts.size(), 0, 0};
    BuildShapePolygons(image.depth.data(), image.width, image.height, rowSpan, &out);
    return CreatePolyPolygonRgn(points.data(), counts.data(), out.polygonCount, WINDING);
}

class WindowRegionTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        liveAtStart = GdiLiveRegionCount();
        // Unmapped: the shape is the same, and Xvfb needs half a minute to
        // expose a mapped window's checkerboard (the benchmark times that).
        ASSERT_TRUE(CreateShapeTestWindow(&window, 640, 480, 0));
    }
    void TearDown() override
    {
        PlatformClearFaults();
        DestroyShapeTestWindow(&window);
        EXPECT_EQ(liveAtStart, GdiLiveRegionCount()) << "a region was left behind";
    }

    // Hands the region over and checks that the server's shape covers what
    // the region covered.
    void ExpectWindowTakes(HRGN region, const std::string &what)
    {
        ASSERT_TRUE(region) << what;
        std::vector<RECT> rects = RegionRects(region);
        ASSERT_TRUE(SetWindowRgn(window.hwnd, region, TRUE)) << what;
        std::vector<RECT> shape = WindowShapeRects(&window);
        EXPECT_EQ("", CoverageDifference(rects, shape))
            << what << ": " << rects.size() << " rectangles given, " << shape.size()
            << " in the shape";
    }

    ShapeTestWindow window;
    int liveAtStart = 0;
};

} // namespace

TEST_F(WindowRegionTest, TheWindowTakesSilhouettesOfAnySize)
{
    DepthImage example = DepthImageFromRows({".XX..X", "XXXX..", "...XX.", "X....."});
    HRGN worked = SilhouetteRegion(example, 2);
    ExpectWindowTakes(worked, "worked example");
    EXPECT_EQ(DescribeRects({{1, 0, 3, 1}, {5, 0, 6, 1}, {0, 1, 4, 2}, {5, 1, 6, 2}, {0, 2, 3, 3}}),
              DescribeRects(WindowShapeRects(&window)));

    ExpectWindowTakes(SilhouetteRegion(FigureDepthImage(640, 480, 1), 1), "figure");
    ExpectWindowTakes(SilhouetteRegion(StripesDepthImage(640, 480), 1), "stripes");

    // 153,280 rectangles: far more than one request holds.
    HRGN checker = SilhouetteRegion(CheckerDepthImage(640, 480), 1);
    ASSERT_TRUE(checker);
    EXPECT_EQ(153280u, RegionRects(checker).size());
    ExpectWindowTakes(checker, "checkerboard");
    EXPECT_EQ(153280u, WindowShapeRects(&window).size());

    // A region away from the origin, bigger than a request, goes through the
    // mask at its own place.
    DepthImage offset = CheckerDepthImage(640, 480);
    for (int y = 0; y < 480; y++)
        for (int x = 0; x < 640; x++)
            if (x < 37 || y < 11)
                offset.depth[(size_t)(479 - y) * 640 + (size_t)x] = 1.0f;
    ExpectWindowTakes(SilhouetteRegion(offset, 1), "checkerboard away from the origin");
}

TEST_F(WindowRegionTest, EmptyAndNullRegions)
{
    ExpectWindowTakes(CreateRectRgn(0, 0, 0, 0), "empty");
    EXPECT_TRUE(WindowShapeRects(&window).empty());

    // No region: the whole window shows again.
    ASSERT_TRUE(SetWindowRgn(window.hwnd, 0, TRUE));
    EXPECT_EQ(DescribeRects({{0, 0, 640, 480}}), DescribeRects(WindowShapeRects(&window)));

    // A new region replaces the one before.
    ExpectWindowTakes(CreateRectRgn(10, 20, 30, 40), "first");
    ExpectWindowTakes(CreateRectRgn(50, 60, 70, 80), "second");
    EXPECT_EQ(DescribeRects({{50, 60, 70, 80}}), DescribeRects(WindowShapeRects(&window)));
}

TEST_F(WindowRegionTest, ARefusedRegionStaysTheCallers)
{
    SetWindowShapeDirectly(&window, RECT{1, 2, 3, 4});
    HRGN region = CreateRectRgn(0, 0, 5, 5);
    ShapeTestWindow gone;
    ASSERT_TRUE(CreateShapeTestWindow(&gone, 20, 20, 0));
    XDestroyWindow(gone.part.display, gone.part.xid);
    XSync(gone.part.display, False);
    LinuxWindow noDisplay;
    LinuxX11Window noDisplayPart;
    memset(&noDisplay, 0, sizeof noDisplay);
    memset(&noDisplayPart, 0, sizeof noDisplayPart);
    noDisplayPart.xid = window.part.xid;
    noDisplay.systemPart = &noDisplayPart;
    int notARegion = 0;

    struct Case
    {
        const char *what;
        HWND hwnd;
        HRGN region;
        const char *fault;
    } cases[] = {
        {"no window", 0, region, 0},
        {"no connection", &noDisplay, region, 0},
        {"a destroyed X window", gone.hwnd, region, 0},
        {"not a region", window.hwnd, (HRGN)(void *)&notARegion, 0},
        {"the fault switch", window.hwnd, region, "SetWindowRgn"},
    };
    for (const Case &c : cases)
    {
        if (c.fault)
            PlatformSetFault(c.fault, 1);
        EXPECT_FALSE(SetWindowRgn(c.hwnd, c.region, TRUE)) << c.what;
        PlatformClearFaults();
        EXPECT_TRUE(GdiIsRegion(region)) << c.what << ": the region must stay the caller's";
    }
    EXPECT_EQ(DescribeRects({{1, 2, 3, 4}}), DescribeRects(WindowShapeRects(&window)));
    EXPECT_TRUE(DeleteObject(region));
}
