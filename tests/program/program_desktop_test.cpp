// The behaviours the toy gives a person, one table, run on the desktop
// QN_DESKTOP names (a plain X server where it names none) through that
// desktop's driver (desktop_driver.h): what the desktop itself shows, and
// keys held as a person holds them. CTest runs the table once a desktop.
#include "desktop_driver.h"
#include "toy_process.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{

const unsigned CLEAR_RED = 0xFF0000; // the window's clear colour
// The figure covers a few per cent of its window; a whole window of
// anything would be far more.
const long FIGURE_PIXELS_LEAST = 500;
const double DEADLINE = 60.0;

// What one capture shows against what lies beneath the toy.
struct Seen
{
    long figure = 0;  // pixels inside the toy's box that differ from what lies beneath
    long outside = 0; // pixels outside the box that differ from it
    long red = 0;     // pure clear-colour pixels
};

Seen Look(const DesktopPicture &picture, unsigned beneath)
{
    Seen s;
    for (int y = 0; y < picture.height; y++)
        for (int x = 0; x < picture.width; x++)
        {
            unsigned p = picture.At(x, y);
            if (p == beneath)
                continue;
            bool inBox = x < TOY_WINDOW_WIDTH && y < TOY_WINDOW_HEIGHT;
            (inBox ? s.figure : s.outside)++;
            s.red += p == CLEAR_RED;
        }
    return s;
}

bool LookNow(const DesktopDriver &desktop, Seen *seen)
{
    DesktopPicture picture;
    if (!desktop.capture(&picture))
        return false;
    *seen = Look(picture, desktop.beneath);
    return true;
}

long FileSize(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (long)info.st_size : -1;
}

// Captures until the figure shows and moves: the toy is in its main loop
// (a picture of its start-up can stand for a while before).
bool WaitForMovingFigure(const DesktopDriver &desktop)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    long before = -1;
    while (std::chrono::steady_clock::now() < end)
    {
        Seen seen;
        if (LookNow(desktop, &seen))
        {
            bool shows = seen.figure >= FIGURE_PIXELS_LEAST;
            if (shows && before >= 0 && seen.figure != before)
                return true;
            before = shows ? seen.figure : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Holds `key` for a second and a half, as a person does, again and again
// until the capture shows what the toy made of it (a slow machine draws fewer
// frames while the key is down; a person then holds it longer).
bool HoldKeyUntil(const DesktopDriver &desktop, const char *key,
                  const std::function<bool(const Seen &)> &done, Seen *seen)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    while (std::chrono::steady_clock::now() < end)
    {
        if (!desktop.holdKey(key, 1500) || !LookNow(desktop, seen))
            return false;
        if (done(*seen))
            return true;
    }
    return false;
}

// Esc ends the run with 0, and the settings file holds the defaults again.
void QuitWithEsc(const DesktopDriver &desktop, ToyProcess &toy)
{
    ASSERT_TRUE(desktop.holdKey("Escape", 200));
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(DEADLINE, &code)) << "Esc did not end the run";
    EXPECT_EQ(0, code);
    EXPECT_EQ(DefaultSettingsBytes(), ReadFileBytes(toy.Folder().File("quorblenimbol.cfg")));
}

// ---- The behaviours ---------------------------------------------------------

// In a series of captures only the figure differs from what lies beneath,
// always inside the window's box, never a whole box of anything (a flash)
// and never the clear colour (where a capture can fall between a frame's
// region and its picture, little of it); Esc ends the run.
void OnlyTheFigureShows(const DesktopDriver &desktop, ToyProcess &toy)
{
    const int CAPTURES = 60;
    std::vector<long> counts;
    for (int i = 0; i < CAPTURES; i++)
    {
        Seen s;
        ASSERT_TRUE(LookNow(desktop, &s));
        SCOPED_TRACE(testing::Message() << "capture " << i);
        EXPECT_EQ(0, s.outside) << "pixels outside the window's box changed";
        long redAllowed = desktop.framesWhole ? 0 : s.figure / 20;
        EXPECT_LE(s.red, redAllowed) << "the window's clear colour showed";
        EXPECT_GE(s.figure, FIGURE_PIXELS_LEAST) << "the figure went missing";
        counts.push_back(s.figure);
    }
    std::vector<long> sorted = counts;
    std::sort(sorted.begin(), sorted.end());
    long median = sorted[sorted.size() / 2];
    int flashes = 0;
    for (long count : counts)
        flashes += count > 2 * median;
    EXPECT_EQ(0, flashes) << "captures showing far more than the figure (median " << median
                          << " pixels)";
    QuitWithEsc(desktop, toy);
}

// '2' held lengthens every band of the silhouette (the window's region then
// holds the clear colour below the figure), '1' held shortens them back.
void HeldKeysChangeTheRowSpan(const DesktopDriver &desktop, ToyProcess &toy)
{
    Seen start;
    ASSERT_TRUE(LookNow(desktop, &start));
    long redAllowed = desktop.framesWhole ? 0 : start.figure / 20;
    EXPECT_LE(start.red, redAllowed) << "the clear colour showed before any key";
    Seen longer;
    EXPECT_TRUE(HoldKeyUntil(
        desktop, "2", [](const Seen &look) { return look.red > FIGURE_PIXELS_LEAST; }, &longer))
        << "longer bands showed no clear colour (" << longer.red << " pixels)";
    Seen shorter;
    EXPECT_TRUE(HoldKeyUntil(
        desktop, "1", [](const Seen &look) { return look.red == 0; }, &shorter))
        << "the bands did not shorten back (" << shorter.red << " pixels of clear colour)";
    QuitWithEsc(desktop, toy);
}

// 'P' writes the depth image and says so in a box; Enter closes the box and
// the run goes on to its Esc.
void PWritesTheDepthImageAndShowsItsBox(const DesktopDriver &desktop, ToyProcess &toy)
{
    const std::string bmp = toy.Folder().File("depth_test.bmp");
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    while (FileSize(bmp) <= 0 && std::chrono::steady_clock::now() < end)
        ASSERT_TRUE(desktop.holdKey("p", 1000));
    EXPECT_EQ(54 + TOY_WINDOW_WIDTH * TOY_WINDOW_HEIGHT * 3, FileSize(bmp));
    ASSERT_TRUE(desktop.boxShows(true, DEADLINE)) << "no box on the desktop";
    // Typed again until the box is gone: its keyboard may come after the
    // first key (a new window's focus on a compositor).
    end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() < end)
    {
        ASSERT_TRUE(desktop.holdKey("Return", 200));
        closed = desktop.boxShows(false, 2);
    }
    ASSERT_TRUE(closed) << "Enter did not close the box";
    ASSERT_TRUE(WaitForMovingFigure(desktop)) << "no frames after the box";
    QuitWithEsc(desktop, toy);
}

// The desktop's close ends the run as Esc does: exit 0, the defaults written.
void TheDesktopsCloseEndsTheRun(const DesktopDriver &desktop, ToyProcess &toy)
{
    if (!desktop.closeToy)
        GTEST_SKIP() << desktop.name << " gives a person no close of the toy's window";
    ASSERT_TRUE(desktop.closeToy());
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(DEADLINE, &code)) << "the desktop's close did not end the run";
    EXPECT_EQ(0, code);
    EXPECT_EQ(DefaultSettingsBytes(), ReadFileBytes(toy.Folder().File("quorblenimbol.cfg")));
}

// ---- The table --------------------------------------------------------------

struct Behaviour
{
    const char *name;
    void (*check)(const DesktopDriver &desktop, ToyProcess &toy);
};

const Behaviour BEHAVIOURS[] = {
    {"OnlyTheFigureShows", OnlyTheFigureShows},
    {"HeldKeysChangeTheRowSpan", HeldKeysChangeTheRowSpan},
    {"PWritesTheDepthImageAndShowsItsBox", PWritesTheDepthImageAndShowsItsBox},
    {"TheDesktopsCloseEndsTheRun", TheDesktopsCloseEndsTheRun},
};

class ProgramOnTheDesktop : public testing::TestWithParam<Behaviour>
{
  protected:
    void SetUp() override
    {
        desktop = ThisDesktopDriver();
        ASSERT_NE(nullptr, desktop) << "no driver for the desktop " << getenv("QN_DESKTOP");
        ASSERT_TRUE(desktop->start()) << "the desktop " << desktop->name << " cannot be driven";
        started = true;
    }
    void TearDown() override
    {
        if (started)
            desktop->stop();
    }
    const DesktopDriver *desktop = nullptr;
    bool started = false;
};

TEST_P(ProgramOnTheDesktop, Behaves)
{
    ToyProcess toy;
    toy.Start();
    ASSERT_TRUE(WaitForMovingFigure(*desktop)) << "the figure never showed";
    GetParam().check(*desktop, toy);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramOnTheDesktop, testing::ValuesIn(BEHAVIOURS),
                         [](const testing::TestParamInfo<Behaviour> &info)
                         { return std::string(info.param.name); });

} // namespace
