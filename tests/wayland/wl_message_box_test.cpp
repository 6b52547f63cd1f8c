// The Wayland message box on a headless sway, over the click target: what
// the compositor shows of it, and the ways it closes. The box runs on a
// thread of its own here, as the program's thread would run it, while the
// test drives the desktop.
#include "platform/linux/shared/linux_win_user.h"
#include "platform/linux/wayland/wl_message_box.h"
#include "support/command_output.h"
#include "support/wayland/screen_capture.h"
#include "support/wayland/sway_pointer.h"
#include "support/wayland/sway_tree.h"
#include "support/wayland/wayland_clients.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

static const char *const BOX_APP_ID = "quorblenimbol";
static const unsigned FACE = 0xD4D4D4;

// One box on its thread; the pump counts its calls and closes the box when
// the test asks it to.
struct BoxRun
{
    std::thread thread;
    std::atomic<int> result{-1}; // -1 while the box is up
    std::atomic<int> pumps{0};
    std::atomic<int> stop{0};
};

static int CountingPump(void *context)
{
    BoxRun *run = (BoxRun *)context;
    run->pumps++;
    return !run->stop;
}

static void StartBox(BoxRun *run, const char *text, const char *caption)
{
    run->thread = std::thread(
        [run, text, caption] { run->result = WlMessageBox(text, caption, -1, CountingPump, run); });
}

static bool WaitForResult(BoxRun *run)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (run->result < 0 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return run->result >= 0;
}

static bool IsInk(unsigned pixel)
{
    return ((pixel >> 16) & 0xFF) < 0x80 && ((pixel >> 8) & 0xFF) < 0x80 && (pixel & 0xFF) < 0x80;
}

// The OK button as a person finds it: the lowest row of the box with a long
// run of ink is the button's lower border, the next such row above its
// upper border. Its centre, from the capture.
static bool FindOkButton(const ScreenCapture &capture, const SwayWindow &box, int *x, int *y)
{
    int bottom = -1;
    for (int row = box.y + box.height - 1; row >= box.y; row--)
    {
        int run = 0, longest = 0, start = 0, longestStart = 0;
        for (int column = box.x; column < box.x + box.width; column++)
        {
            run = IsInk(CapturePixel(capture, column, row)) ? run + 1 : 0;
            start = run == 1 ? column : start;
            longestStart = run > longest ? start : longestStart;
            longest = run > longest ? run : longest;
        }
        if (longest < 60)
            continue;
        if (bottom < 0)
        {
            bottom = row;
            *x = longestStart + longest / 2;
        }
        else if (row < bottom - 5)
        {
            *y = (row + bottom) / 2;
            return true;
        }
    }
    return false;
}

class WlMessageBoxTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartVirtualPointer(&pointer));
        ASSERT_TRUE(StartClickTarget(&target, CLICK_TARGET_COLOUR, nullptr, nullptr));
    }
    void TearDown() override
    {
        if (run.thread.joinable())
        {
            run.stop = 1;
            run.thread.join();
        }
    }
    // Opens the box and waits until sway shows it.
    void Open(const char *text, const char *caption)
    {
        StartBox(&run, text, caption);
        ASSERT_TRUE(WaitForSwayWindow(BOX_APP_ID, 60, &box)) << "no box in sway's tree";
        ASSERT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= 1280 &&
                    box.y + box.height <= 1024)
            << "the box is not whole on the output";
    }

    WaylandClient pointer, target;
    BoxRun run;
    SwayWindow box = {};
};

// The caption is the window's title; the box floats over the tiled client,
// and the pump runs again and again while it waits.
TEST_F(WlMessageBoxTest, CaptionIsTheTitleAndThePumpRuns)
{
    Open("Model load failed.", "Error");
    EXPECT_EQ("Error", box.title);
    EXPECT_GT(box.width, 0);
    EXPECT_LT(box.width, 1280);
    EXPECT_LT(box.height, 1024);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (run.pumps < 5 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(run.pumps, 5);
    EXPECT_EQ(-1, run.result) << "the box ended by itself";
}

// What the compositor shows: the box's grey, the text's ink inside the
// margins on every line the text needs, and a longer text wrapped into more
// lines of a box no wider than the wrap width and its margins. A text's
// lines are counted from the one-line box's height (one line's height more
// for each line).
TEST_F(WlMessageBoxTest, TextIsShownWholeAndWrapped)
{
    struct Case
    {
        const char *text;
        int minLines, maxLines;
    };
    static const Case CASES[] = {
        {"Model load failed.", 1, 1},
        {"First line\nSecond line\r\nThird line", 3, 3},
        {"Could not open 'depth_test.bmp' to save. This text goes on and on, far longer than "
         "a box is wide, so that it has to wrap onto further lines at the spaces between its "
         "words; it must still be shown whole, every word of it, not cut off at the right.",
         3, 6},
    };
    int oneLineHeight = 0, lineHeight = 0;
    for (const Case &c : CASES)
    {
        SCOPED_TRACE(c.text);
        Open(c.text, "Error");
        ScreenCapture capture;
        ASSERT_TRUE(CaptureScreen(&capture));
        EXPECT_EQ(FACE, CapturePixel(capture, box.x + 2, box.y + 2));
        EXPECT_EQ(FACE, CapturePixel(capture, box.x + box.width - 3, box.y + box.height - 3));
        EXPECT_LE(box.width, 560 + 2 * 16);
        if (oneLineHeight == 0)
            oneLineHeight = box.height;
        else if (lineHeight == 0)
            lineHeight = (box.height - oneLineHeight) / 2;
        int lines = lineHeight ? 1 + (box.height - oneLineHeight) / lineHeight : 1;
        EXPECT_GE(lines, c.minLines);
        EXPECT_LE(lines, c.maxLines);
        for (int line = 0; line < lines && lineHeight; line++)
        {
            int ink = 0, outside = 0;
            int top = box.y + 16 + line * lineHeight;
            for (int y = top; y < top + lineHeight; y++)
                for (int x = box.x; x < box.x + box.width; x++)
                {
                    int inMargin = x < box.x + 12 || x >= box.x + box.width - 12;
                    int isInk = IsInk(CapturePixel(capture, x, y));
                    ink += isInk && !inMargin;
                    outside += isInk && inMargin;
                }
            EXPECT_GT(ink, 20) << "line " << line << " shows nothing";
            EXPECT_EQ(0, outside) << "line " << line << " runs into the margin";
        }
        run.stop = 1;
        run.thread.join();
        EXPECT_EQ(IDOK, run.result);
        ASSERT_TRUE(WaitForNoSwayWindow(BOX_APP_ID, 60));
        run.stop = 0;
        run.result = -1;
    }
}

// A click on OK closes it (IDOK); a click on the text before does not: the
// box's surface takes it, and the click target beneath sees neither. Once
// the box is gone a click reaches the target, the first it reports.
TEST_F(WlMessageBoxTest, ClickOnOkClosesIt)
{
    Open("Click OK to close this box.", "Error");
    ScreenCapture capture;
    ASSERT_TRUE(CaptureScreen(&capture));
    int okX = 0, okY = 0;
    ASSERT_TRUE(FindOkButton(capture, box, &okX, &okY));
    ASSERT_TRUE(SwayClickAt(box.x + 20, box.y + 20));
    ASSERT_TRUE(SwayClickAt(okX, okY));
    ASSERT_TRUE(WaitForResult(&run)) << "the click on OK did not close the box";
    run.thread.join();
    EXPECT_EQ(IDOK, run.result);
    ASSERT_TRUE(WaitForNoSwayWindow(BOX_APP_ID, 60));
    ASSERT_TRUE(SwayClickAt(10, 1000));
    PointerButtonReport report;
    ASSERT_TRUE(target.NextButton(WAYLAND_CLIENT_DEADLINE, &report));
    EXPECT_EQ(10, report.x) << "a click on the box reached the client beneath";
    EXPECT_EQ(1000, report.y);
}

// Enter closes it. wtype brings a keyboard of its own and types at once,
// and the box's client may not have made its keyboard yet when the key
// comes: wtype waits a little before the key, and Enter is typed again
// until the box is gone (the deadline fails a box that never closes).
TEST_F(WlMessageBoxTest, EnterClosesIt)
{
    Open("Press Enter.", "Error");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (run.result < 0 && std::chrono::steady_clock::now() < end)
    {
        int status = -1;
        RunCommandOutput("wtype -s 200 -k Return", &status);
        ASSERT_EQ(0, status);
        auto wait = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (run.result < 0 && std::chrono::steady_clock::now() < wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_GE(run.result, 0) << "Enter did not close the box";
    run.thread.join();
    EXPECT_EQ(IDOK, run.result);
}

// With no compositor there is no box: 0 at once, and the pump never runs.
TEST(WlMessageBoxNoDisplayTest, NoCompositorShowsNothing)
{
    std::string saved = getenv("WAYLAND_DISPLAY") ? getenv("WAYLAND_DISPLAY") : "";
    setenv("WAYLAND_DISPLAY", "qn-no-such-display", 1);
    BoxRun run;
    EXPECT_EQ(0, WlMessageBox("text", "Error", -1, CountingPump, &run));
    EXPECT_EQ(0, run.pumps);
    setenv("WAYLAND_DISPLAY", saved.c_str(), 1);
}
