// The frame tool as it is run for the figures: every path's rounds come back
// from their own processes into one table, each path with the rasteriser
// threads it stands for, and a path name times that one alone.
#include "support/command_output.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace
{

std::string RunFrameTimer(const std::string &args, int *status)
{
    return RunCommandOutput(std::string("'") + FRAME_TIMER + "' " + args + " 2>&1", status);
}

// The numbers of a table row that starts with `label`; empty when no row does.
std::vector<double> RowValues(const std::string &out, const std::string &label)
{
    std::vector<double> values;
    size_t at = out.find("\n" + label);
    if (at == std::string::npos)
        return values;
    size_t end = out.find('\n', at + 1);
    const char *cursor = out.c_str() + at + 1 + label.size();
    const char *stop = out.c_str() + (end == std::string::npos ? out.size() : end);
    while (cursor < stop)
    {
        char *next = nullptr;
        double v = strtod(cursor, &next);
        if (next == cursor)
            break;
        values.push_back(v);
        cursor = next;
    }
    return values;
}

// The count in "path NAME: renderer ..., N rasteriser threads"; -1 if absent.
int PathThreads(const std::string &out, const std::string &path)
{
    size_t at = out.find("path " + path + ": renderer ");
    if (at == std::string::npos)
        return -1;
    size_t end = out.find(" rasteriser threads", at);
    size_t comma = out.rfind(", ", end);
    if (end == std::string::npos || comma == std::string::npos || comma < at)
        return -1;
    return atoi(out.c_str() + comma + 2);
}

int UsableProcessors()
{
    cpu_set_t usable;
    return sched_getaffinity(0, sizeof usable, &usable) == 0 ? CPU_COUNT(&usable) : 1;
}

const char *const ROWS[] = {
    "main loop: frames per second",
    "main loop: frame period (wall time per frame)",
    "main loop: frame period, 99th percentile",
    "main loop: cores busy (CPU time / wall time)",
    "main loop: process CPU time per frame (mean)",
    "depth read-back",
    "presentation (textured quad, glFinish)",
    "sum of the stages",
};

TEST(FrameTimerTest, EveryPathGivesAColumnOfItsOwnWithItsThreads)
{
    int status = 0;
    std::string out = RunFrameTimer("12", &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find("frame_timer: 12 frames of 640x480 per path in 6 rounds"), std::string::npos)
        << out;
    for (const char *row : ROWS)
    {
        std::vector<double> values = RowValues(out, row);
        ASSERT_EQ(values.size(), 5u) << row << "\n" << out;
        for (double v : values)
            EXPECT_GT(v, 0) << row;
    }
    if (out.find("llvmpipe") == std::string::npos)
        GTEST_SKIP() << "the renderer is not llvmpipe";
    // "copy" and "framebuffer" run with Mesa's own count, one thread per
    // usable processor; the toy's is the layer's, by the display's rate.
    int usable = UsableProcessors();
    int own = PathThreads(out, "copy");
    EXPECT_EQ(PathThreads(out, "framebuffer"), own) << out;
    if (usable > 1)
    {
        // Two on the 60 Hz display, four on the 144 Hz one; the toy as it
        // was, four.
        EXPECT_EQ(PathThreads(out, "unpaced"), 4) << out;
        EXPECT_EQ(PathThreads(out, "shipped"), usable < 2 ? usable : 2) << out;
        EXPECT_EQ(PathThreads(out, "shipped-144"), usable < 4 ? usable : 4) << out;
    }
    if (usable > 4)
    {
        EXPECT_GT(own, 4) << out;
    }
}

TEST(FrameTimerTest, APathNameTimesThatOneAloneAndAnUnknownOneIsRefused)
{
    int status = 0;
    std::string out = RunFrameTimer("6 shipped", &status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_EQ(RowValues(out, "main loop: frames per second").size(), 1u) << out;
    EXPECT_EQ(out.find("path copy:"), std::string::npos) << out;

    out = RunFrameTimer("6 nonesuch", &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("no target path named nonesuch"), std::string::npos) << out;
}

// A round that cannot reach a server sends back no figures; the tool says
// which round failed and exits 1.
TEST(FrameTimerTest, WithoutAServerTheFirstRoundFailsAndTheToolSaysSo)
{
    int status = 0;
    std::string out = RunCommandOutput(
        std::string("DISPLAY=:65000 '") + FRAME_TIMER + "' 6 shipped 2>&1", &status);
    EXPECT_EQ(status, 1) << out;
    EXPECT_NE(out.find("no window and target on path shipped"), std::string::npos) << out;
    EXPECT_NE(out.find("round 1 of path shipped failed"), std::string::npos) << out;
    EXPECT_EQ(out.find("runtime error"), std::string::npos) << out;
}

} // namespace
