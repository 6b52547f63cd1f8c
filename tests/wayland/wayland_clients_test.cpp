// The tests' own Wayland clients on a headless sway: the virtual pointer
// makes swaymsg's clicks real, and the click target reports each one where
// it landed. The Wayland tests of the layer stand on both.
#include "support/wayland/screen_capture.h"
#include "support/wayland/sway_pointer.h"
#include "support/wayland/wayland_clients.h"

#include <gtest/gtest.h>

enum
{
    LEFT_BUTTON = 272, // BTN_LEFT
    OUTPUT_WIDTH = 1280,
    OUTPUT_HEIGHT = 1024
};

class WaylandClientsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartVirtualPointer(&pointer));
        ASSERT_TRUE(StartClickTarget(&target, CLICK_TARGET_COLOUR, &width, &height));
    }

    WaylandClient pointer, target;
    int width = 0, height = 0;
};

// sway tiles the one window over the whole output and the capture shows it
// in its colour, corners included: nothing of the background is left.
TEST_F(WaylandClientsTest, TargetFillsTheOutputInItsColour)
{
    EXPECT_EQ(OUTPUT_WIDTH, width);
    EXPECT_EQ(OUTPUT_HEIGHT, height);
    ScreenCapture capture;
    ASSERT_TRUE(CaptureScreen(&capture));
    ASSERT_EQ(OUTPUT_WIDTH, capture.width);
    ASSERT_EQ(OUTPUT_HEIGHT, capture.height);
    const int points[][2] = {{0, 0},
                             {OUTPUT_WIDTH - 1, 0},
                             {640, 512},
                             {0, OUTPUT_HEIGHT - 1},
                             {OUTPUT_WIDTH - 1, OUTPUT_HEIGHT - 1}};
    for (const auto &point : points)
        EXPECT_EQ(CLICK_TARGET_COLOUR, CapturePixel(capture, point[0], point[1]))
            << "at " << point[0] << ", " << point[1];
}

// Each click reaches the target as one press and one release of the left
// button at the place clicked, in order, the last pixel of the output too.
TEST_F(WaylandClientsTest, ClicksArriveWhereTheyWereMade)
{
    const int points[][2] = {
        {100, 200}, {5, 7}, {OUTPUT_WIDTH - 1, OUTPUT_HEIGHT - 1}, {640, 3}, {333, 777}};
    for (const auto &point : points)
    {
        SCOPED_TRACE(testing::Message() << "click at " << point[0] << ", " << point[1]);
        ASSERT_TRUE(SwayClickAt(point[0], point[1]));
        for (int pressed : {1, 0})
        {
            PointerButtonReport report;
            ASSERT_TRUE(target.NextButton(WAYLAND_CLIENT_DEADLINE, &report));
            EXPECT_EQ(pressed, report.pressed);
            EXPECT_EQ(LEFT_BUTTON, report.button);
            EXPECT_EQ(point[0], report.x);
            EXPECT_EQ(point[1], report.y);
        }
    }
}

// A drag through the device: with the button held the target keeps the
// pointer (the compositor's implicit grab) and sees every mouse-sized step,
// so the release is reported where the drag ended, past the output's edge
// steps included (the cursor stays on the output).
TEST_F(WaylandClientsTest, DragStepsReachTheTargetHoldingTheButton)
{
    ASSERT_TRUE(VirtualPointerCommand(&pointer, "to 50 60 1280 1024"));
    ASSERT_TRUE(VirtualPointerCommand(&pointer, "press"));
    PointerButtonReport report;
    ASSERT_TRUE(target.NextButton(WAYLAND_CLIENT_DEADLINE, &report));
    EXPECT_EQ(1, report.pressed);
    EXPECT_EQ(50, report.x);
    EXPECT_EQ(60, report.y);
    for (int step = 0; step < 30; step++)
        ASSERT_TRUE(VirtualPointerCommand(&pointer, "move 3 -4"));
    ASSERT_TRUE(VirtualPointerCommand(&pointer, "release"));
    ASSERT_TRUE(target.NextButton(WAYLAND_CLIENT_DEADLINE, &report));
    EXPECT_EQ(0, report.pressed);
    EXPECT_EQ(50 + 30 * 3, report.x);
    EXPECT_EQ(0, report.y) << "60 - 120, kept on the output";
}
