// SwapBuffers paced to the display on a real X server and Mesa's llvmpipe
// (which does not wait for the display itself): the rate comes from RandR's
// current mode, 60 Hz where the mode gives none; the swaps keep to a grid of
// refresh periods whatever the frames take, a stall is not made up, and a
// driver that waits (the fault's stand-in) gets no wait of the layer's. The
// layer's pacing clock is the test's own: a frame's work and the layer's
// sleeps move it, so the counts do not depend on the machine's speed.
#include <gtest/gtest.h>

#include "display/gl_window.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/posix_swap_pacing.h"
#include "platform/linux/x11/x11_refresh_rate.h"
#include "platform/wgl.h"

#include <ctype.h>
#include <ostream>
#include <stdint.h>
#include <string>
#include <vector>

namespace
{

const int64_t MS = 1000000;
const int64_t SECOND = 1000 * MS;

int64_t testNow;
int layerSleeps;

int64_t TestNow(void)
{
    return testNow;
}

void TestSleepUntil(int64_t time)
{
    layerSleeps++;
    if (time > testNow)
        testNow = time;
}

struct PacingCase
{
    const char *name;
    int hertz;         // the display's mode; 0: a mode that gives no rate
    const char *fault; // or null
    int64_t work[2];   // a frame's work, alternately
    int stallFrame;    // the frame before which the program stalls; -1 for none
    int64_t period;    // between paced swaps; 0: the layer adds no wait
    int swaps;         // in 2 s of frames, within 10
};

const PacingCase CASES[] = {
    {"a 60 Hz mode", 60, nullptr, {3 * MS, 9 * MS}, -1, SECOND / 60, 120},
    {"a mode with no rate: 60 Hz", 0, nullptr, {3 * MS, 9 * MS}, -1, SECOND / 60, 120},
    {"a 144 Hz mode", 144, nullptr, {2 * MS, 5 * MS}, -1, SECOND / 144, 288},
    {"a stall of 250 ms is not made up", 60, nullptr, {3 * MS, 3 * MS}, 30, SECOND / 60, 105},
    {"frames slower than the refresh: no wait", 60, nullptr, {20 * MS, 20 * MS}, -1, 0, 100},
    {"a driver that waits: no wait", 60, "DriverPacedSwaps", {3 * MS, 3 * MS}, -1, 0, 667},
};

void PrintTo(const PacingCase &c, std::ostream *out)
{
    *out << c.name;
}

class SwapPacingTest : public ::testing::TestWithParam<PacingCase>
{
  protected:
    void SetUp() override
    {
        testNow = 1000 * SECOND;
        layerSleeps = 0;
        PosixUsePacingClock(TestNow, TestSleepUntil);
    }
    void TearDown() override
    {
        PosixUsePacingClock(nullptr, nullptr);
        PlatformClearFaults();
        KillGLWindow();
    }
};

// Each swap's time on the test clock over 2 s of frames.
std::vector<int64_t> SwapTimes(const PacingCase &c)
{
    std::vector<int64_t> times;
    const int64_t end = testNow + 2 * SECOND;
    for (int frame = 0; testNow < end; frame++)
    {
        testNow += c.work[frame % 2];
        if (frame == c.stallFrame)
            testNow += 250 * MS;
        EXPECT_TRUE(SwapBuffers(g_glWindow.dc));
        times.push_back(testNow);
    }
    return times;
}

TEST_P(SwapPacingTest, SwapsKeepToTheDisplaysRefresh)
{
    const PacingCase &c = GetParam();
    ASSERT_TRUE(X11UseRefreshMode(c.hertz)) << "the server took no mode";
    if (c.fault)
        PlatformSetFault(c.fault, 1);
    ASSERT_TRUE(CreateGLWindow(64, 48, 32));
    std::vector<int64_t> times = SwapTimes(c);
    EXPECT_NEAR((double)times.size(), c.swaps, 10);
    if (!c.period)
    {
        EXPECT_EQ(layerSleeps, 0);
        return;
    }
    // On the grid: every swap a whole number of periods after the first of
    // its run, and never two within one period; a run starts again only
    // after the stall.
    int64_t anchor = times[0], runs = 1;
    for (size_t i = 1; i < times.size(); i++)
    {
        int64_t gap = times[i] - times[i - 1];
        ASSERT_GE(gap, c.period - 1) << "swap " << i;
        if (gap > c.period + 1)
        {
            anchor = times[i];
            runs++;
        }
        ASSERT_EQ((times[i] - anchor) % c.period, 0) << "swap " << i << " is off the grid";
    }
    EXPECT_EQ(runs, c.stallFrame < 0 ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, SwapPacingTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<PacingCase> &info)
                         {
                             std::string name;
                             for (const char *at = info.param.name; *at; at++)
                                 name += isalnum((unsigned char)*at) ? *at : '_';
                             return name;
                         });

} // namespace
