// The real program watched from outside as a person sees it: a series of
// screen captures a tenth of a second apart, each the window's shape and the
// pixels inside it at one moment, and the share of those pixels that are
// pure black; a flash is a capture far blacker than the captures around it
// (flash_count.h). With no window manager and under a real one; CTest runs each on
// a 24- and a 16-bit display.
#include <gtest/gtest.h>

#include "flash_count.h"
#include "toy_process.h"
#include "window_manager.h"
#include "x_client.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace
{

const char *const CLASS_NAME = "Quorblenimbol";
const unsigned UNDER = 0x00FF00;
const int CAPTURES = 200;
const double CAPTURE_GAP_SECONDS = 0.1;

struct Capture
{
    double black; // the share of the shape's pixels that are pure black
    double under; // and the share that shows the window under it
};

Capture CaptureShape(Window window)
{
    ShapeRects shape;
    ScreenPixels pixels;
    WithServerGrabbed(
        [&]
        {
            shape = BoundingShape(window);
            WindowPlace place = PlaceOf(window);
            pixels = GrabScreen(place.x, place.y, place.width, place.height);
        });
    long inside = 0, black = 0, under = 0;
    for (int y = 0; y < pixels.height; y++)
        for (int x = 0; x < pixels.width; x++)
            if (shape.Contains(x, y))
            {
                inside++;
                black += pixels.At(x, y) == 0;
                under += pixels.At(x, y) == UNDER;
            }
    if (!inside)
        return {0, 1};
    return {(double)black / inside, (double)under / inside};
}

class ProgramFlashTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr) << "no X server";
        under = CreatePlainWindow(0, 0, 640, 480, UNDER);
    }
    void TearDown() override
    {
        XDestroyWindow(TestDisplay(), under);
        XSync(TestDisplay(), False);
    }

    // Starts the program, waits for its shaped window, and counts the flashes
    // in the series.
    void ExpectNoFlashes()
    {
        ToyProcess toy;
        toy.Start();
        Window window = None;
        ASSERT_TRUE((window = WaitForWindowOfClass(CLASS_NAME, 60)) != None)
            << "no window of class " << CLASS_NAME;
        ASSERT_TRUE(WaitForOwnShape(window, 60)) << "the window got no shape";
        // A manager stacks its frames by its own rules: the plain window goes
        // to the bottom, under the program's. The series starts once the
        // first picture has come.
        XLowerWindow(TestDisplay(), under);
        ASSERT_TRUE(WaitFor([&] { return CaptureShape(window).under < 0.2; }, 60))
            << "no figure shows in the shape";
        std::vector<FlashCapture> series;
        std::vector<double> shares;
        std::vector<double> unders;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < CAPTURES; i++)
        {
            std::this_thread::sleep_for(std::chrono::duration<double>(CAPTURE_GAP_SECONDS));
            Capture capture = CaptureShape(window);
            double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            series.push_back({seconds, capture.black});
            shares.push_back(capture.black);
            unders.push_back(capture.under);
        }
        // Where the shape has just grown, the window under it shows until the
        // picture comes: never much of it, and in a capture that falls in
        // that moment only (a loaded machine spends longer there, so it is
        // the usual capture that must show the figure).
        std::sort(unders.begin(), unders.end());
        EXPECT_LT(unders[unders.size() / 2], 0.2) << "the figure does not show in its shape";
        std::string seen;
        int judged = 0;
        int flashes = CountFlashes(series, &seen, &judged);
        EXPECT_EQ(flashes, 0) << "captures far blacker than those around them:" << seen;
        printf("%d flashes in %d captures (%d judged); black share from %.3f to %.3f\n", flashes,
               CAPTURES, judged, *std::min_element(shares.begin(), shares.end()),
               *std::max_element(shares.begin(), shares.end()));
    }

    Window under = None;
};

TEST_F(ProgramFlashTest, NoFlashesWithoutAWindowManager)
{
    ExpectNoFlashes();
}

TEST_F(ProgramFlashTest, NoFlashesUnderOpenbox)
{
    WindowManager manager("openbox");
    ASSERT_TRUE(manager.Ready()) << "openbox did not start";
    ExpectNoFlashes();
}

} // namespace
