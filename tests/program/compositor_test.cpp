// The real program through XWayland under a real Wayland compositor, seen in
// the compositor's own captures of its output, as a person sees it: only
// the figure shows (every pixel outside its silhouette is the desktop's
// background), after a drag too (no ghost of an old pose or place), with no
// flashes; a drag beside the figure does not move it where the compositor
// passes clicks through; a full-screen or maximise request gives the figure
// back whole, never showing an invisible window that catches clicks (read in
// the window's own pixels too, and only there under KWin, whose output the
// test cannot capture). Each held against the window's own X shape, which
// only an X client can read; the behaviours every desktop gives (Esc and the
// compositor's close among them) are the table of program_desktop_test.cpp,
// run there through XWayland too. CTest runs it under each compositor
// (desktop.h).
//
// A capture and the window's region read next to it need not be of one
// frame (the compositor shows the frame it last took, which may be a few
// frames old), so the silhouette here is the union of the shapes read 50 ms
// before, just before and just after the capture, grown by a few pixels: the figure moves less than
// that between two frames, while a box, a ghost or a coloured background lies far outside.
#include <gtest/gtest.h>

#include "desktop.h"
#include "flash_count.h"
#include "toy_process.h"
#include "x_client.h"

#include <X11/keysym.h>
#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

namespace
{

const char *const CLASS_NAME = "Quorblenimbol";
const unsigned BACKGROUND = 0x305070; // the desktop scripts' solid background
const int CAPTURES = 40;
const double CAPTURE_GAP_SECONDS = 0.1;
const int SHAPE_SLACK = 4; // pixels the silhouette is grown by
// The picture on the screen may be up to this many frames older than the
// shape: a frame's region comes before its picture, and the compositor
// shows the last picture XWayland gave it.
const int FRAMES_BEHIND = 3;
const double SHAPE_CHANGE_WAIT_SECONDS = 10.0; // a shape that stays is a toy at rest
const double WAIT_SECONDS = 60;

// What one capture shows around the program's window.
struct Look
{
    long stray = 0; // pixels outside the silhouette that are not the background
    int strayX = -1, strayY = -1;
    unsigned strayRgb = 0;
    long inside = 0; // pixels inside both shapes
    long insideBackground = 0;
    long insideBlack = 0;
};

// A frame's shape where the window was then.
struct PlacedShape
{
    ShapeRects shape;
    WindowPlace place;
};

struct Frame
{
    std::vector<PlacedShape> earlier; // the shapes of the frames before, oldest first
    ShapeRects before, after;         // just before the capture and just after it
    WindowPlace place;
    ScreenPixels screen;
    // What the desktop shows where no window is: null for BACKGROUND, else a
    // capture of the empty desktop (a desktop whose own background is not
    // one colour).
    const ScreenPixels *beneath = nullptr;
};

unsigned Beneath(const Frame &f, int x, int y)
{
    return f.beneath ? f.beneath->At(x, y) : BACKGROUND;
}

// Whether (x, y) shows what lies beneath the windows: the background colour
// exactly; a captured background to within its dither (desktop.h).
bool ShowsBeneath(const Frame &f, int x, int y, unsigned rgb)
{
    unsigned beneath = Beneath(f, x, y);
    return f.beneath ? WithinDither(rgb, beneath) : rgb == beneath;
}

// Marks the screen pixels of the shape at its place.
void MarkShape(const ShapeRects &shape, const WindowPlace &place, const ScreenPixels &screen,
               std::vector<unsigned char> *mask)
{
    for (int y = std::max(0, place.y); y < std::min(screen.height, place.y + place.height); y++)
        for (int x = std::max(0, place.x); x < std::min(screen.width, place.x + place.width); x++)
            if (shape.Contains(x - place.x, y - place.y))
                (*mask)[(size_t)y * screen.width + x] = 1;
}

// Grows the mask by SHAPE_SLACK each way, across then down.
void GrowMask(std::vector<unsigned char> *mask, int w, int h)
{
    std::vector<unsigned char> grown((size_t)w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            for (int d = -SHAPE_SLACK; d <= SHAPE_SLACK && !grown[(size_t)y * w + x]; d++)
                grown[(size_t)y * w + x] =
                    x + d >= 0 && x + d < w && (*mask)[(size_t)y * w + x + d];
    for (int x = 0; x < w; x++)
        for (int y = 0; y < h; y++)
        {
            bool any = false;
            for (int d = -SHAPE_SLACK; d <= SHAPE_SLACK && !any; d++)
                any = y + d >= 0 && y + d < h && grown[(size_t)(y + d) * w + x];
            (*mask)[(size_t)y * w + x] = any;
        }
}

// The union of the shapes on the screen, each where the window was with it
// (a loaded compositor may show the window a moment behind its place),
// grown by SHAPE_SLACK each way: one byte a screen pixel.
std::vector<unsigned char> Silhouette(const Frame &f)
{
    std::vector<unsigned char> mask((size_t)f.screen.width * f.screen.height);
    MarkShape(f.before, f.place, f.screen, &mask);
    MarkShape(f.after, f.place, f.screen, &mask);
    for (const PlacedShape &e : f.earlier)
        MarkShape(e.shape, e.place, f.screen, &mask);
    GrowMask(&mask, f.screen.width, f.screen.height);
    return mask;
}

// Pixels the compositor draws itself: its shadow around the window's
// rectangle, and the pointer's image. A loaded machine may show the window
// (and so the shadow) where it was a moment ago: a compositor that draws
// shadows may darken the background anywhere.
bool CompositorsOwn(const Frame &f, const DesktopKind &desktop, int x, int y, unsigned rgb)
{
    const WindowPlace &p = f.place;
    int m = desktop.shadowMargin;
    bool inWindow = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
    bool nearWindow =
        x >= p.x - m && x < p.x + p.width + m && y >= p.y - m && y < p.y + p.height + m;
    return (nearWindow && !inWindow) || (m > 0 && IsShadowOf(rgb, Beneath(f, x, y)));
}

struct StrayPixel
{
    int x, y;
    unsigned rgb;
};

void CountStray(const std::vector<StrayPixel> &stray, bool drawsPointer, Look *look)
{
    int left = 0, top = 0, right = -1, bottom = -1;
    for (const StrayPixel &p : stray)
        if (drawsPointer && IsPointerWhite(p.rgb))
        {
            left = p.x - 4, top = p.y - 4;
            right = p.x + POINTER_IMAGE_SIZE, bottom = p.y + POINTER_IMAGE_SIZE;
            break;
        }
    look->stray = 0;
    for (const StrayPixel &p : stray)
    {
        if (p.x >= left && p.x < right && p.y >= top && p.y < bottom)
            continue;
        if (!look->stray++)
            look->strayX = p.x, look->strayY = p.y, look->strayRgb = p.rgb;
    }
}

Look LookAt(const Frame &f, const DesktopKind &desktop)
{
    Look look;
    std::vector<StrayPixel> stray;
    std::vector<unsigned char> silhouette = Silhouette(f);
    for (int y = 0; y < f.screen.height; y++)
        for (int x = 0; x < f.screen.width; x++)
        {
            unsigned rgb = f.screen.At(x, y);
            int wx = x - f.place.x, wy = y - f.place.y;
            bool inWindow = wx >= 0 && wy >= 0 && wx < f.place.width && wy < f.place.height;
            if (inWindow && f.before.Contains(wx, wy) && f.after.Contains(wx, wy))
            {
                look.inside++;
                look.insideBackground += ShowsBeneath(f, x, y, rgb);
                look.insideBlack += rgb == 0;
            }
            if (ShowsBeneath(f, x, y, rgb) || silhouette[(size_t)y * f.screen.width + x] ||
                CompositorsOwn(f, desktop, x, y, rgb))
                continue;
            stray.push_back({x, y, rgb});
        }
    CountStray(stray, desktop.drawsPointer, &look);
    return look;
}

// The shape once it differs from `from`: the toy's next frame has begun.
// `from` itself when it stays (the toy is at rest, or slow).
ShapeRects NextShape(Window window, const ShapeRects &from)
{
    auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(SHAPE_CHANGE_WAIT_SECONDS);
    ShapeRects shape = RegionShape(window);
    while (shape == from && std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        shape = RegionShape(window);
    }
    return shape;
}

// A capture with the shapes of the frames it may show: those of the
// FRAMES_BEHIND frames before, and the shape around the capture.
Frame TakeFrame(Window window)
{
    Frame f;
    ShapeRects shape = RegionShape(window);
    for (int i = 0; i < FRAMES_BEHIND; i++)
    {
        f.earlier.push_back({shape, {}});
        shape = NextShape(window, shape);
    }
    f.before = shape;
    f.place = PlaceOf(window);
    for (PlacedShape &e : f.earlier)
        e.place = f.place;
    f.screen = CaptureDesktop();
    f.after = RegionShape(window);
    return f;
}

// The first capture that failed, for whoever reads the failure.
void SaveCapture(const ScreenPixels &screen, const char *name)
{
    FILE *file = fopen(name, "wb");
    if (!file)
        return;
    fprintf(file, "P6\n%d %d\n255\n", screen.width, screen.height);
    for (unsigned rgb : screen.rgb)
    {
        unsigned char bytes[3] = {(unsigned char)(rgb >> 16), (unsigned char)(rgb >> 8),
                                  (unsigned char)rgb};
        fwrite(bytes, 1, 3, file);
    }
    fclose(file);
    printf("the capture is in %s\n", name);
}

bool FigureShows(const Look &look)
{
    return look.inside > 0 && look.insideBackground < look.inside / 5;
}

// ---- The window's own pixels ------------------------------------------------
// What XWayland gives the compositor for the window: the compositor shows it
// by its alpha. Read where no capture of the output can be had, and beside it
// where one can.

// What one reading of the window's pixels shows.
struct OwnLook
{
    long opaqueOutside = 0; // pixels not transparent outside the silhouette
    long inside = 0;        // pixels inside both input shapes
    long insideShown = 0;   // of those, opaque: the figure (its colours may be black)
};

// The union of the shapes, grown by SHAPE_SLACK, over the window's pixels.
std::vector<unsigned char> OwnSilhouette(const std::vector<ShapeRects> &shapes, int w, int h)
{
    std::vector<unsigned char> mask((size_t)w * h);
    for (const ShapeRects &shape : shapes)
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (shape.Contains(x, y))
                    mask[(size_t)y * w + x] = 1;
    GrowMask(&mask, w, h);
    return mask;
}

OwnLook LookAtOwnPixels(const WindowPixels &pixels, const std::vector<ShapeRects> &shapes,
                        const ShapeRects &before, const ShapeRects &after)
{
    OwnLook look;
    std::vector<unsigned char> silhouette = OwnSilhouette(shapes, pixels.width, pixels.height);
    for (int y = 0; y < pixels.height; y++)
        for (int x = 0; x < pixels.width; x++)
        {
            unsigned argb = pixels.At(x, y);
            if (before.Contains(x, y) && after.Contains(x, y))
            {
                look.inside++;
                look.insideShown += (argb >> 24) == 0xFF;
            }
            if ((argb >> 24) != 0 && !silhouette[(size_t)y * pixels.width + x])
                look.opaqueOutside++;
        }
    return look;
}

bool FigureShowsInOwnPixels(const OwnLook &look)
{
    return look.inside > 0 && look.insideShown >= look.inside * 4 / 5;
}

// A pixel of the window well inside the figure (centre of the shape's middle
// row's widest run), or beside it: inside the window, far from the figure.
bool PointOnFigure(const ShapeRects &shape, int *x, int *y)
{
    int bestWidth = 0;
    for (const XRectangle &r : shape.rects)
        if (r.width > bestWidth && r.height > 0)
        {
            bestWidth = r.width;
            *x = r.x + r.width / 2;
            *y = r.y + r.height / 2;
        }
    return bestWidth >= 4;
}

bool PointBesideFigure(const ShapeRects &shape, int width, int height, int *x, int *y)
{
    for (int row = 10; row < height - 10; row += 10)
        for (int column = 10; column < width - 10; column += 10)
        {
            bool clear = true;
            for (int d = -30; d <= 30 && clear; d += 2)
                clear = !shape.Contains(column + d, row) && !shape.Contains(column, row + d);
            if (clear)
            {
                *x = column, *y = row;
                return true;
            }
        }
    return false;
}

// ---- Full screen and maximise ----------------------------------------------

// What the looks from a request until the window is home and whole found.
struct ImposedSeries
{
    int looks = 0;
    bool away = false;     // a look saw the window off its own size or place
    WindowPlace last = {}; // where the window was at the last look
    double backAfter = -1; // seconds from the request to the first whole look after
    long stray = 0;        // captured pixels outside the figure that are not the desktop
    long opaqueOutside = 0;
    int invisibleCatching = 0; // looks where the input shape stayed but nothing showed
    int looksReleased = 0;     // looks in a row since the manager last held a state asked for
    testing::Message first;    // the first fault seen
};

// The window's own size, and its own place where the manager follows the
// window's moves (weston does not, and may leave it where its frame's margin
// put it: PORTING.md).
bool AtHome(const WindowPlace &place, const WindowPlace &own, const DesktopKind &desktop)
{
    bool placed = !desktop.movesHonoured || (place.x == own.x && place.y == own.y);
    return placed && place.width == 640 && place.height == 480;
}

// A compositor's own full-screen backdrop (sway and weston show one while they
// hold the state, and a capture may show it a moment after the manager let
// the state go): black at every corner of the output outside the window,
// where the desktop is not. The program cannot draw outside its window, so
// such a look shows the compositor's, not the program's.
bool ShowsFullScreenBackdrop(const Frame &f)
{
    if (f.screen.width == 0 || f.screen.height == 0)
        return false;
    const WindowPlace &p = f.place;
    const int corners[4][2] = {{0, 0},
                               {f.screen.width - 1, 0},
                               {0, f.screen.height - 1},
                               {f.screen.width - 1, f.screen.height - 1}};
    int black = 0;
    for (const auto &c : corners)
    {
        int x = c[0], y = c[1];
        if (x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height)
            continue;
        if (f.screen.At(x, y) != 0 || Beneath(f, x, y) == 0)
            return false;
        black++;
    }
    return black > 0;
}

class CompositorTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        desktop = ThisDesktop();
        ASSERT_NE(desktop, nullptr) << "QN_DESKTOP names no desktop this test knows";
        ASSERT_NE(TestDisplay(), nullptr) << "no XWayland display";
        LeaveWaylandToCaptures();
        // The pointer's image away from the window, where a compositor draws it.
        DesktopPointerTo(1240, 990);
        if (!desktop->solidBackground && desktop->capturesOutput)
        {
            ASSERT_TRUE(CaptureSettledDesktop(&emptyDesktop, WAIT_SECONDS))
                << "the empty desktop never settled";
        }
    }

    // TakeFrame, held against what this desktop shows beneath its windows.
    Frame Take(Window window)
    {
        Frame f = TakeFrame(window);
        f.beneath = desktop->solidBackground ? nullptr : &emptyDesktop;
        return f;
    }

    // Starts the program on an empty desktop (a compositor may take a while
    // to drop the window of a program that ended) and waits for its first
    // picture there.
    Window StartToy(ToyProcess *toy)
    {
        EXPECT_TRUE(WaitFor([] { return FindWindowOfClass(CLASS_NAME) == None; }, WAIT_SECONDS));
        Frame empty;
        empty.place = {-10000, -10000, 0, 0};
        empty.beneath = desktop->solidBackground ? nullptr : &emptyDesktop;
        EXPECT_TRUE(!desktop->capturesOutput || WaitFor(
                                                    [&]
                                                    {
                                                        empty.screen = CaptureDesktop();
                                                        return empty.screen.width > 0 &&
                                                               LookAt(empty, *desktop).stray == 0;
                                                    },
                                                    WAIT_SECONDS))
            << "the desktop shows more than its background before the program starts";
        toy->Start();
        Window window = WaitForWindowOfClass(CLASS_NAME, WAIT_SECONDS);
        EXPECT_NE(window, (Window)None) << "no window of class " << CLASS_NAME;
        if (window == None)
            return None;
        EXPECT_TRUE(WaitForOwnShape(window, WAIT_SECONDS, true)) << "the window got no region";
        EXPECT_TRUE(WaitFor([&] { return FigureShowsNow(window); }, WAIT_SECONDS))
            << "the figure never showed on the desktop";
        return window;
    }

    // The figure is on the desktop: in the capture of its output, or where
    // there is none in the window's own pixels.
    bool FigureShowsNow(Window window)
    {
        if (desktop->capturesOutput)
            return FigureShows(LookAt(Take(window), *desktop));
        ShapeRects before = InputShape(window);
        WindowPixels pixels = GrabWindow(window);
        ShapeRects after = InputShape(window);
        return FigureShowsInOwnPixels(LookAtOwnPixels(pixels, {before, after}, before, after));
    }

    // A series of captures: only the figure, the figure in every one, no flash.
    // Returns the last look.
    Look ExpectOnlyTheFigure(Window window, int captures)
    {
        std::vector<FlashCapture> series;
        auto start = std::chrono::steady_clock::now();
        long stray = 0;
        testing::Message firstStray;
        Look look;
        std::vector<PlacedShape> previous; // the shapes the capture before was held against
        for (int i = 0; i < captures; i++)
        {
            std::this_thread::sleep_for(std::chrono::duration<double>(CAPTURE_GAP_SECONDS));
            Frame frame = Take(window);
            // A loaded compositor may fall further behind than FRAMES_BEHIND:
            // the frames since the capture before count as well. A ghost
            // stays while the figure tumbles on, and still shows.
            frame.earlier.insert(frame.earlier.begin(), previous.begin(), previous.end());
            previous.assign(frame.earlier.end() - FRAMES_BEHIND, frame.earlier.end());
            previous.push_back({frame.before, frame.place});
            previous.push_back({frame.after, frame.place});
            look = LookAt(frame, *desktop);
            if (look.stray && !stray)
                SaveCapture(frame.screen, "compositor_test-stray.ppm");
            EXPECT_TRUE(FigureShows(look)) << "capture " << i << ": the figure does not show";
            if (look.stray && !stray)
                firstStray << "capture " << i << ": " << look.stray << " pixels, the first ("
                           << look.strayX << ", " << look.strayY << ") = #" << std::hex
                           << look.strayRgb;
            stray += look.stray;
            double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            series.push_back({seconds, look.inside ? (double)look.insideBlack / look.inside : 0});
        }
        EXPECT_EQ(stray, 0) << "pixels outside the figure that are not the desktop: " << firstStray;
        std::string seen;
        int judged = 0;
        int flashes = CountFlashes(series, &seen, &judged);
        EXPECT_EQ(flashes, 0) << "captures far blacker than those around them:" << seen;
        printf("%s: %ld stray pixels and %d flashes in %d captures (%d judged)\n", desktop->name,
               stray, flashes, captures, judged);
        return look;
    }

    // A left-button drag as a person's hand gives it: pressed at (x, y) on the
    // desktop, moved by (dx, dy) in steps of a few pixels, released.
    void Drag(int x, int y, int dx, int dy)
    {
        DesktopPointerTo(x, y);
        DesktopButton(1, true);
        const int steps = 40;
        for (int i = 1; i <= steps; i++)
        {
            DesktopPointerTo(x + dx * i / steps, y + dy * i / steps);
            std::this_thread::sleep_for(std::chrono::milliseconds(15));
        }
        DesktopButton(1, false);
    }

    // Waits for the window's place to settle after input; its last place.
    WindowPlace SettledPlace(Window window)
    {
        WindowPlace last = PlaceOf(window);
        WaitFor(
            [&]
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                WindowPlace now = PlaceOf(window);
                bool same = now.x == last.x && now.y == last.y;
                last = now;
                return same;
            },
            WAIT_SECONDS);
        return last;
    }

    // From a request for the states until the window is home and the figure
    // whole in five looks in a row (or, where the manager never moves it,
    // thirty looks on): each look is the input shape, the capture of the
    // output where there is one, the window's own pixels, and the input shape
    // again, held against the shapes of the looks before.
    ImposedSeries FollowImposition(Window window, const WindowPlace &own, const char *first,
                                   const char *second)
    {
        ImposedSeries series;
        std::vector<PlacedShape> previous;
        int wholeInARow = 0;
        auto start = std::chrono::steady_clock::now();
        AskForStates(window, first, second);
        WaitFor(
            [&]
            {
                bool whole = LookOnce(window, own, first, second, &previous, &series);
                double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (whole && series.away && series.backAfter < 0)
                    series.backAfter = seconds;
                wholeInARow = whole ? wholeInARow + 1 : 0;
                return wholeInARow >= 5 && (series.away || series.looks >= 30);
            },
            WAIT_SECONDS);
        if (!series.away && series.backAfter < 0 && wholeInARow >= 5)
            series.backAfter = 0;
        return series;
    }

    // One look; whether the window is home with its figure whole.
    bool LookOnce(Window window, const WindowPlace &own, const char *first, const char *second,
                  std::vector<PlacedShape> *previous, ImposedSeries *series)
    {
        bool held = HasState(window, first) || (second && HasState(window, second));
        series->looksReleased = held ? 0 : series->looksReleased + 1;
        Frame f;
        f.before = InputShape(window);
        f.place = PlaceOf(window);
        f.screen = CaptureDesktop();
        WindowPixels pixels = GrabWindow(window);
        f.after = InputShape(window);
        f.earlier = *previous;
        f.beneath = desktop->solidBackground ? nullptr : &emptyDesktop;
        std::vector<ShapeRects> shapes = {f.before, f.after};
        bool caughtAll = !f.before.rects.empty() && !f.after.rects.empty();
        for (const PlacedShape &e : f.earlier)
        {
            shapes.push_back(e.shape);
            caughtAll = caughtAll && !e.shape.rects.empty();
        }
        previous->push_back({f.before, f.place});
        previous->push_back({f.after, f.place});
        if (previous->size() > 2 * FRAMES_BEHIND)
            previous->erase(previous->begin(), previous->begin() + 2);
        series->looks++;
        series->last = f.place;
        bool home = AtHome(f.place, own, *desktop);
        series->away = series->away || !home;
        OwnLook mine = LookAtOwnPixels(pixels, shapes, f.before, f.after);
        // Off its own size the window's X place need not be where the
        // compositor shows it (weston shows a full-screen one at the output's
        // corner, over a black backdrop of its own), and while the manager
        // still holds the state its backdrop may show round the window at its
        // own size already (sway), in a capture a moment behind too: its own
        // pixels tell then what it gives the compositor.
        bool judged = desktop->capturesOutput && home && series->looksReleased >= 2 &&
                      !ShowsFullScreenBackdrop(f);
        Look look = judged ? LookAt(f, *desktop) : Look();
        bool invisible = caughtAll && home && mine.insideShown == 0 &&
                         (!desktop->capturesOutput || !FigureShows(look));
        NoteFaults(look, mine, invisible, f, series);
        return home && FigureShowsInOwnPixels(mine) &&
               (!desktop->capturesOutput || FigureShows(look));
    }

    void NoteFaults(const Look &look, const OwnLook &mine, bool invisible, const Frame &f,
                    ImposedSeries *series)
    {
        bool fault = look.stray || mine.opaqueOutside || invisible;
        if (fault && !series->stray && !series->opaqueOutside && !series->invisibleCatching)
        {
            series->first << "look " << series->looks << " with the window at (" << f.place.x
                          << ", " << f.place.y << ") " << f.place.width << " x " << f.place.height
                          << ": " << look.stray << " stray, the first (" << look.strayX << ", "
                          << look.strayY << ") = #" << std::hex << look.strayRgb << std::dec << "; "
                          << mine.opaqueOutside << " opaque window pixels outside; "
                          << mine.insideShown << " of " << mine.inside << " shown inside";
            if (desktop->capturesOutput)
                SaveCapture(f.screen, "compositor_test-imposed.ppm");
        }
        series->stray += look.stray;
        series->opaqueOutside += mine.opaqueOutside;
        series->invisibleCatching += invisible;
    }

    // A click beside the figure reaches the window beneath; one on the
    // figure is the toy's, and beneath hears nothing of it.
    void ExpectClicksFollowTheFigure(Window window, Window beneath)
    {
        WindowPlace place = PlaceOf(window);
        ShapeRects shape = InputShape(window);
        int x = 0, y = 0;
        ASSERT_TRUE(PointBesideFigure(shape, place.width, place.height, &x, &y));
        // Beneath every window of the manager's, as a desktop is.
        XLowerWindow(TestDisplay(), beneath);
        TakeButtonPresses(beneath);
        Click(place.x + x, place.y + y);
        EXPECT_TRUE(WaitFor([&] { return TakeButtonPresses(beneath) > 0; }, WAIT_SECONDS))
            << "a click beside the figure did not reach the window beneath";
        ASSERT_TRUE(PointOnFigure(InputShape(window), &x, &y));
        Click(place.x + x, place.y + y);
        // Whatever reaches beneath reaches it before a round trip after the
        // click has been taken by the server.
        XSync(TestDisplay(), False);
        EXPECT_EQ(TakeButtonPresses(beneath), 0) << "a click on the figure went beneath it";
    }

    void Click(int x, int y)
    {
        DesktopPointerTo(x, y);
        DesktopButton(1, true);
        DesktopButton(1, false);
    }

    const DesktopKind *desktop = nullptr;
    ScreenPixels emptyDesktop; // where the desktop's background is not one colour
};

TEST_F(CompositorTest, OnlyTheFigureShowsWithoutFlashes)
{
    ToyProcess toy;
    Window window = StartToy(&toy);
    ASSERT_NE(window, (Window)None);
    ExpectOnlyTheFigure(window, CAPTURES);
    DesktopKeyTap(XK_Escape);
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(WAIT_SECONDS, &code)) << "Esc did not end the program";
    EXPECT_EQ(code, 0);
}

TEST_F(CompositorTest, NoGhostAfterADrag)
{
    ToyProcess toy;
    Window window = StartToy(&toy);
    ASSERT_NE(window, (Window)None);
    ExpectOnlyTheFigure(window, 1);
    int x = 0, y = 0;
    ASSERT_TRUE(PointOnFigure(RegionShape(window), &x, &y)) << "no figure to take hold of";
    WindowPlace place = PlaceOf(window);
    Drag(place.x + x, place.y + y, 120, 80);
    WindowPlace after = SettledPlace(window);
    // The pointer's image away from the window again, as for every series
    // (over the figure's edge it is not told from the figure's pixels).
    DesktopPointerTo(1240, 990);
    ExpectOnlyTheFigure(window, CAPTURES / 2);
    printf("%s: a drag of (120, 80) moved the window from (%d, %d) to (%d, %d)\n", desktop->name,
           place.x, place.y, after.x, after.y);
    if (desktop->movesHonoured)
    {
        EXPECT_GE(abs(after.x - place.x) + abs(after.y - place.y), 100)
            << "the window did not follow the drag";
    }
    DesktopKeyTap(XK_Escape);
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(WAIT_SECONDS, &code)) << "Esc did not end the program";
    EXPECT_EQ(code, 0);
}

TEST_F(CompositorTest, ADragBesideTheFigureDoesNotMoveIt)
{
    if (!GivesClickThrough(*desktop))
        GTEST_SKIP() << desktop->name
                     << " with this XWayland does not take the window's input shape";
    // Where the window's own moves are not followed a drag moves nothing.
    if (!desktop->movesHonoured)
        GTEST_SKIP() << desktop->name << " does not follow the window's own moves";
    ToyProcess toy;
    Window window = StartToy(&toy);
    ASSERT_NE(window, (Window)None);
    WindowPlace place = PlaceOf(window);
    int x = 0, y = 0;
    ASSERT_TRUE(PointBesideFigure(RegionShape(window), place.width, place.height, &x, &y));
    Drag(place.x + x, place.y + y, 120, 80);
    WindowPlace after = SettledPlace(window);
    EXPECT_EQ(after.x, place.x) << "a drag beside the figure moved it";
    EXPECT_EQ(after.y, place.y) << "a drag beside the figure moved it";
    DesktopKeyTap(XK_Escape);
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(WAIT_SECONDS, &code));
    EXPECT_EQ(code, 0);
}

TEST_F(CompositorTest, FullScreenAndMaximiseGiveTheFigureBack)
{
    // Where the input shape reaches the X server's routing, a window
    // beneath hears the clicks that pass the toy by.
    Window beneath = None;
    if (desktop->xInputFollowsShape)
        beneath = CreatePlainWindow(0, 0, 1280, 1024, 0x2E6B8F);
    ToyProcess toy;
    Window window = StartToy(&toy);
    ASSERT_NE(window, (Window)None);
    WindowPlace own = PlaceOf(window);
    const struct
    {
        const char *name, *first, *second;
    } cases[] = {{"full screen", "_NET_WM_STATE_FULLSCREEN", nullptr},
                 {"maximise", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        ImposedSeries series = FollowImposition(window, own, c.first, c.second);
        EXPECT_GE(series.backAfter, 0) << "the figure never came back whole: " << series.first;
        EXPECT_EQ(series.stray, 0) << "captured pixels outside the figure: " << series.first;
        EXPECT_EQ(series.opaqueOutside, 0) << "window pixels outside the figure: " << series.first;
        EXPECT_EQ(series.invisibleCatching, 0)
            << "an invisible figure caught clicks: " << series.first;
        for (const char *state : {c.first, c.second})
        {
            EXPECT_FALSE(state && HasState(window, state)) << state;
        }
        printf("%s, %s: %s; the figure whole again after %.2f s; %d looks; the window at (%d, %d), "
               "its own place (%d, %d)\n",
               desktop->name, c.name, series.away ? "imposed" : "refused by the manager",
               series.backAfter, series.looks, series.last.x, series.last.y, own.x, own.y);
    }
    if (beneath != None)
        ExpectClicksFollowTheFigure(window, beneath);
    DesktopKeyTap(XK_Escape);
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(WAIT_SECONDS, &code)) << "Esc did not end the program";
    EXPECT_EQ(code, 0);
    if (beneath != None)
        XDestroyWindow(TestDisplay(), beneath);
}

// Esc, and the compositor's own close: exit 0, the settings file written.
} // namespace
