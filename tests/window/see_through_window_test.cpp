// The program's GL window on XWayland and elsewhere, through the layer's own
// calls: under XWayland (QN_EXPECT_XWAYLAND=1, set where CTest runs it on
// sway's XWayland) a depth-32 visual, the bounding shape whole, the region
// as the input shape, and the swapped pixels transparent black outside the
// region and opaque inside; on a plain X server the screen's depth and the
// region as the bounding shape, as before. The window's kept region goes
// with the window.
#include "window_driver.h"

#include "platform/gl.h"
#include "platform/linux/shared/gdi_region.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window.h"
#include "platform/wgl.h"
#include "support/window_descriptor.h"

#include <X11/Xutil.h>
#include <X11/extensions/shape.h>

#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <functional>
#include <thread>

namespace
{

const int WIDTH = 640, HEIGHT = 480;
const RECT REGION = {100, 50, 300, 200};

bool ExpectXWayland(void)
{
    const char *value = getenv("QN_EXPECT_XWAYLAND");
    return value && strcmp(value, "1") == 0;
}

typedef ProgramGLWindow GLWindow;

bool MakeGLWindow(GLWindow *w)
{
    return MakeProgramGLWindow(CreateTestWindow("SeeThroughTest", nullptr, 0, 0, WIDTH, HEIGHT), w);
}

void FreeGLWindow(GLWindow *w)
{
    FreeProgramGLWindow(w);
}

std::vector<XRectangle> ShapeOf(Window xid, int kind)
{
    int count = 0, ordering = 0;
    XRectangle *rects = XShapeGetRectangles(X11Display(), xid, kind, &count, &ordering);
    std::vector<XRectangle> list(rects, rects + (rects ? count : 0));
    if (rects)
        XFree(rects);
    return list;
}

bool IsRect(const std::vector<XRectangle> &shape, const RECT &r)
{
    return shape.size() == 1 && shape[0].x == r.left && shape[0].y == r.top &&
           shape[0].width == r.right - r.left && shape[0].height == r.bottom - r.top;
}

bool WaitFor(const std::function<bool()> &done)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// One frame as the program makes one: the whole buffer drawn in a colour
// with alpha one half, the region set, the swap.
void DrawFrame(GLWindow *w)
{
    glClearColor(0.8f, 0.2f, 0.4f, 0.5f);
    glClear(GL_COLOR_BUFFER_BIT);
    HRGN region = CreateRectRgn(REGION.left, REGION.top, REGION.right, REGION.bottom);
    ASSERT_TRUE(SetWindowRgn(w->window, region, TRUE));
    ASSERT_TRUE(SwapBuffers(w->dc));
    glFinish();
    XSync(X11Display(), False);
}

TEST(SeeThroughWindowTest, VisualShapesAndPixelsFollowTheServer)
{
    int liveRegions = GdiLiveRegionCount();
    GLWindow w;
    ASSERT_TRUE(MakeGLWindow(&w));
    ShowAndFocus(w.window);
    Display *display = X11Display();
    Window xid = X11Part(w.window)->xid;

    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, xid, &attributes));
    EXPECT_EQ(attributes.depth, ExpectXWayland() ? 32 : DefaultDepth(display, 0));

    DrawFrame(&w);
    RECT whole = {0, 0, WIDTH, HEIGHT};
    if (!ExpectXWayland())
    {
        EXPECT_TRUE(IsRect(ShapeOf(xid, ShapeBounding), REGION)) << "the region is not the shape";
        FreeGLWindow(&w);
        EXPECT_EQ(GdiLiveRegionCount(), liveRegions);
        return;
    }
    EXPECT_TRUE(IsRect(ShapeOf(xid, ShapeBounding), whole)) << "the bounding shape is cut";
    EXPECT_TRUE(IsRect(ShapeOf(xid, ShapeInput), REGION)) << "the region is not the input shape";

    // The window's own pixels, alpha in the top byte of the depth-32 visual.
    XImage *image = nullptr;
    auto inside = [&](int x, int y)
    { return x >= REGION.left && x < REGION.right && y >= REGION.top && y < REGION.bottom; };
    ASSERT_TRUE(WaitFor(
        [&]
        {
            if (image)
                XDestroyImage(image);
            image = XGetImage(display, xid, 0, 0, WIDTH, HEIGHT, AllPlanes, ZPixmap);
            return image && XGetPixel(image, 150, 100) == 0xFFCC3366ul;
        }))
        << "the frame never reached the window";
    long wrong = 0;
    for (int y = 0; y < HEIGHT; y++)
        for (int x = 0; x < WIDTH; x++)
            wrong += XGetPixel(image, x, y) != (inside(x, y) ? 0xFFCC3366ul : 0ul);
    XDestroyImage(image);
    EXPECT_EQ(wrong, 0) << "pixels not opaque inside the region or not transparent outside";

    FreeGLWindow(&w);
    EXPECT_EQ(GdiLiveRegionCount(), liveRegions) << "the window's region outlived it";
}

} // namespace
