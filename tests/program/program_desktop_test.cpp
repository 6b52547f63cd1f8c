// The behaviours the toy gives a person, one table, run on the desktop
// QN_DESKTOP names (a plain X server where it names none, or Wine's) through
// that desktop's driver (desktop_driver.h): what the desktop itself shows,
// where clicks go, mouse-sized drag steps and keys held as a person holds
// them. CTest runs the table once a desktop.
#include "desktop_driver.h"
#include "support/chunk_writer.h"
#include "support/cursor_theme.h"
#include "toy_process.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

// What one capture shows against what lies beneath the toy, whose box is
// at (boxLeft, boxTop).
struct Seen
{
    long figure = 0;  // pixels inside the toy's box that differ from what lies beneath
    long outside = 0; // pixels outside the box that differ from it
    long red = 0;     // pure clear-colour pixels
    // The longest run of clear colour straight below a figure pixel: how far
    // the region reaches below the figure.
    int reach = 0;
    int innerX = -1, innerY = -1;    // the figure's deepest pixel, at least 10 from its edge
    double centreX = 0, centreY = 0; // the mean of the figure's pixels
};

// What each pixel of a capture shows, one byte a pixel.
enum Shown : unsigned char
{
    SHOWS_BENEATH,
    SHOWS_FIGURE,
    SHOWS_CLEAR_COLOUR
};

struct ShownPicture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> shown;
    Shown At(int x, int y) const
    {
        return (Shown)shown[(size_t)y * width + x];
    }
    bool IsFigure(int x, int y) const
    {
        return At(x, y) == SHOWS_FIGURE;
    }
};

ShownPicture Classify(const DesktopDriver &desktop, const DesktopPicture &picture)
{
    ShownPicture p;
    p.width = picture.width;
    p.height = picture.height;
    p.shown.resize((size_t)p.width * p.height);
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
            p.shown[(size_t)y * p.width + x] = desktop.showsBeneath(picture, x, y) ? SHOWS_BENEATH
                                               : picture.At(x, y) == CLEAR_RED ? SHOWS_CLEAR_COLOUR
                                                                               : SHOWS_FIGURE;
    return p;
}

// Whether the square ring of radius r around (x, y), sampled every 5
// pixels, is all figure.
bool RingIsFigure(const ShownPicture &p, int x, int y, int r)
{
    if (x - r < 0 || y - r < 0 || x + r >= p.width || y + r >= p.height)
        return false;
    for (int d = -r; d <= r; d += 5)
        if (!p.IsFigure(x + d, y - r) || !p.IsFigure(x + d, y + r) || !p.IsFigure(x - r, y + d) ||
            !p.IsFigure(x + r, y + d))
            return false;
    return true;
}

// How far the figure reaches around (x, y) every way, in steps of 5 pixels
// up to 60; -1 off the figure.
int Clearance(const ShownPicture &p, int x, int y)
{
    if (!p.IsFigure(x, y))
        return -1;
    int r = 0;
    while (r < 60 && RingIsFigure(p, x, y, r + 5))
        r += 5;
    return r;
}

// The deepest point of the figure: it tumbles, and a pointer put there a
// frame later is still on it.
void FindInnerPoint(const ShownPicture &p, Seen *s)
{
    int deepest = 9;
    for (int y = 0; y < p.height; y += 4)
        for (int x = 0; x < p.width; x += 4)
        {
            int clearance = Clearance(p, x, y);
            if (clearance > deepest)
            {
                deepest = clearance;
                s->innerX = x;
                s->innerY = y;
            }
        }
}

// The longest run of clear colour straight below a figure pixel, column by
// column.
int ReachBelowTheFigure(const ShownPicture &p)
{
    int longest = 0;
    for (int x = 0; x < p.width; x++)
    {
        int run = -1; // -1: no figure pixel above yet
        for (int y = 0; y < p.height; y++)
        {
            Shown shown = p.At(x, y);
            if (shown == SHOWS_CLEAR_COLOUR && run >= 0)
                longest = std::max(longest, ++run);
            else
                run = shown == SHOWS_FIGURE ? 0 : -1;
        }
    }
    return longest;
}

Seen Look(const ShownPicture &p, int boxLeft, int boxTop)
{
    Seen s;
    for (int y = 0; y < p.height; y++)
        for (int x = 0; x < p.width; x++)
        {
            Shown shown = p.At(x, y);
            if (shown == SHOWS_BENEATH)
                continue;
            bool inBox = x >= boxLeft && x < boxLeft + TOY_WINDOW_WIDTH && y >= boxTop &&
                         y < boxTop + TOY_WINDOW_HEIGHT;
            (inBox ? s.figure : s.outside)++;
            s.red += shown == SHOWS_CLEAR_COLOUR;
            s.centreX += x;
            s.centreY += y;
        }
    long all = s.figure + s.outside;
    s.centreX /= all ? all : 1;
    s.centreY /= all ? all : 1;
    s.reach = ReachBelowTheFigure(p);
    FindInnerPoint(p, &s);
    return s;
}

// A capture, held against the toy's box at (boxLeft, boxTop).
bool LookNowAt(const DesktopDriver &desktop, int boxLeft, int boxTop, Seen *seen)
{
    DesktopPicture picture;
    if (!desktop.capture(&picture))
        return false;
    *seen = Look(Classify(desktop, picture), boxLeft, boxTop);
    return true;
}

// Where the desktop shows the toy's window: the screen's top-left, where the
// toy puts it, unless the desktop tells otherwise.
void ToyPlace(const DesktopDriver &desktop, int *x, int *y)
{
    *x = *y = 0;
    if (desktop.toyPlace)
        desktop.toyPlace(x, y);
}

// A capture, held against the toy's box where the desktop shows it.
// The clear colour a look may show: none where a capture shows one frame's
// region and picture together, a little where it can fall between.
long RedAllowed(const DesktopDriver &desktop, const Seen &seen)
{
    return desktop.framesWhole ? 0 : seen.figure / 20;
}

bool LookNow(const DesktopDriver &desktop, Seen *seen)
{
    int x, y;
    ToyPlace(desktop, &x, &y);
    return LookNowAt(desktop, x, y, seen);
}

long FileSize(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 ? (long)info.st_size : -1;
}

// Captures until the figure shows and moves: the toy is in its main loop
// (a picture of its start-up can stand for a while before). *seen: the last.
bool WaitForMovingFigure(const DesktopDriver &desktop, Seen *seen = nullptr)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    long before = -1;
    Seen look;
    while (std::chrono::steady_clock::now() < end)
    {
        if (LookNow(desktop, &look))
        {
            bool shows = look.figure >= FIGURE_PIXELS_LEAST && look.innerX >= 0;
            if (shows && before >= 0 && look.figure != before)
            {
                if (seen)
                    *seen = look;
                return true;
            }
            before = shows ? look.figure : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    printf("the last look: %ld pixels of figure in the box, %ld outside, the deepest point "
           "(%d, %d)\n",
           look.figure, look.outside, look.innerX, look.innerY);
    return false;
}

// Waits until the toy has begun and finished a frame since now: the
// captures change twice (the first change may be a frame begun before).
// Input that reached the toy before the first capture has then been taken
// (the main loop empties the queue before each frame).
bool WaitForNextFrame(const DesktopDriver &desktop)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    long previous = -1;
    int changes = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        Seen seen;
        if (!LookNow(desktop, &seen))
            return false;
        if (previous >= 0 && seen.figure != previous && ++changes == 2)
            return true;
        previous = seen.figure;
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

// The end of every run: exit 0 and the settings file holding the defaults.
void ExpectTheDefaultsWritten(ToyProcess &toy, int code)
{
    EXPECT_EQ(0, code);
    EXPECT_EQ(DefaultSettingsBytes(), ReadFileBytes(toy.Folder().File("quorblenimbol.cfg")));
}

// Esc ends the run.
void QuitWithEsc(const DesktopDriver &desktop, ToyProcess &toy)
{
    ASSERT_TRUE(desktop.holdKey("Escape", 200));
    int code = -1;
    ASSERT_TRUE(toy.WaitExit(DEADLINE, &code)) << "Esc did not end the run";
    ExpectTheDefaultsWritten(toy, code);
}

// The left button pressed and released at (x, y).
bool ClickAt(const DesktopDriver &desktop, int x, int y)
{
    return desktop.pointerTo(x, y) && desktop.leftButton(true) && desktop.leftButton(false);
}

// After a click on another window the keys are that window's until the
// figure is clicked, as on Windows: each Esc comes after a click on the
// figure as it is then. A press that ended nothing (the figure tumbled away
// from the pointer first) is made again, as a person would.
void ClickTheFigureAndQuitWithEsc(const DesktopDriver &desktop, ToyProcess &toy)
{
    int code = -1, presses = 0;
    bool ended = false;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    while (!ended && std::chrono::steady_clock::now() < end)
    {
        Seen seen;
        ASSERT_TRUE(WaitForMovingFigure(desktop, &seen));
        ASSERT_TRUE(ClickAt(desktop, seen.innerX, seen.innerY));
        ASSERT_TRUE(desktop.holdKey("Escape", 200));
        presses++;
        ended = toy.WaitExit(5, &code);
    }
    ASSERT_TRUE(ended) << "Esc did not end the run";
    if (presses > 1)
        printf("Esc ended the run at press %d\n", presses);
    ExpectTheDefaultsWritten(toy, code);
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
        EXPECT_LE(s.red, RedAllowed(desktop, s)) << "the window's clear colour showed";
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

// Clicks beside the figure, inside the window's box, reach the window
// beneath where they were made; a click on the figure does not (the next
// press beneath is the click made after it). Twice, for the figure has
// moved on between.
void ClicksFallThroughBesideTheFigureOnly(const DesktopDriver &desktop, ToyProcess &toy)
{
    if (!desktop.nextPressBeneath)
        GTEST_SKIP() << desktop.name << " has no window beneath that tells its clicks here";
    // The window's bottom-right corner: inside its box, never the figure's.
    int left, top;
    ToyPlace(desktop, &left, &top);
    const int besideX = left + TOY_WINDOW_WIDTH - 3, besideY = top + TOY_WINDOW_HEIGHT - 3;
    const int farX = 1000, farY = 800;
    for (int round = 0; round < 2; round++)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int x = -1, y = -1;
        ASSERT_TRUE(ClickAt(desktop, besideX, besideY));
        ASSERT_TRUE(desktop.nextPressBeneath(DEADLINE, &x, &y)) << "a click beside the figure";
        EXPECT_EQ(besideX, x);
        EXPECT_EQ(besideY, y);

        Seen seen;
        ASSERT_TRUE(WaitForMovingFigure(desktop, &seen));
        ASSERT_TRUE(ClickAt(desktop, seen.innerX, seen.innerY));
        ASSERT_TRUE(ClickAt(desktop, farX, farY));
        ASSERT_TRUE(desktop.nextPressBeneath(DEADLINE, &x, &y));
        EXPECT_EQ(farX, x) << "the click on the figure at " << seen.innerX << ", " << seen.innerY
                           << " went through";
        EXPECT_EQ(farY, y);
    }
    ClickTheFigureAndQuitWithEsc(desktop, toy);
}

// The mean of the figure's pixels over several frames: it tumbles, and the
// mean over poses stays nearer its place in the window than one pose's.
bool MeanCentre(const DesktopDriver &desktop, double *x, double *y)
{
    const int LOOKS = 8;
    *x = *y = 0;
    for (int i = 0; i < LOOKS; i++)
    {
        Seen s;
        if (!WaitForNextFrame(desktop) || !LookNow(desktop, &s))
            return false;
        *x += s.centreX / LOOKS;
        *y += s.centreY / LOOKS;
    }
    return true;
}

// A drag on the figure in mouse-sized device steps, each taken by the toy
// before the next (as a hand moves a mouse, slower than the frames): the
// first step anchors, every later one moves the window by its own 1.5-times
// step, truncated ((4, 4) -> (6, 6); window_input_test has the truncation of
// odd steps). The figure moves by that, near enough that neither the
// pointer's own way nor twice it would pass, and nothing of it shows
// outside the window's new box. Ends with the button released.
void DragByTheRule(const DesktopDriver &desktop)
{
    double beforeX, beforeY;
    ASSERT_TRUE(MeanCentre(desktop, &beforeX, &beforeY));
    Seen on;
    ASSERT_TRUE(WaitForMovingFigure(desktop, &on));
    ASSERT_TRUE(desktop.pointerTo(on.innerX, on.innerY));
    ASSERT_TRUE(WaitForNextFrame(desktop));
    // On the figure as it is now (it tumbles).
    ASSERT_TRUE(WaitForMovingFigure(desktop, &on));
    ASSERT_TRUE(desktop.pointerTo(on.innerX, on.innerY));
    ASSERT_TRUE(desktop.leftButton(true));
    const int STEPS = 30;
    for (int i = 0; i < STEPS; i++)
    {
        ASSERT_TRUE(desktop.pointerBy(4, 4));
        ASSERT_TRUE(WaitForNextFrame(desktop)) << "step " << i << ": the toy stopped drawing";
    }
    ASSERT_TRUE(desktop.leftButton(false));

    const int expectX = (STEPS - 1) * 6, expectY = (STEPS - 1) * 6;
    if (desktop.toyPlace)
    {
        int x = -1, y = -1;
        ASSERT_TRUE(desktop.toyPlace(&x, &y));
        EXPECT_EQ(expectX, x) << "the window's place";
        EXPECT_EQ(expectY, y);
    }
    // A compositor may show the window a frame or so behind its place.
    Seen after;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    do
    {
        ASSERT_TRUE(LookNowAt(desktop, expectX, expectY, &after));
    } while (after.outside != 0 && std::chrono::steady_clock::now() < end);
    EXPECT_EQ(0, after.outside) << "the figure is outside the window's new box";
    double afterX, afterY;
    ASSERT_TRUE(MeanCentre(desktop, &afterX, &afterY));
    double movedX = afterX - beforeX, movedY = afterY - beforeY;
    // The pointer's own way after the anchor is (116, 116), twice the rule's
    // (348, 348); the figure's mean wanders by up to about 20 pixels.
    EXPECT_LT(std::abs(movedX - expectX), 0.25 * expectX) << "moved " << movedX;
    EXPECT_LT(std::abs(movedY - expectY), 0.25 * expectY) << "moved " << movedY;
}

void DragMovesTheFigureByOneAndAHalfTimesThePointer(const DesktopDriver &desktop, ToyProcess &toy)
{
    if (!desktop.movedWindowHearsThePointer)
        GTEST_SKIP() << desktop.name << " tells no window that moved under the pointer";
    if (!desktop.followsTheWindowsMoves)
        GTEST_SKIP() << desktop.name << " keeps the window where it put it";
    ASSERT_NO_FATAL_FAILURE(DragByTheRule(desktop));
    ClickTheFigureAndQuitWithEsc(desktop, toy);
}

// The seat's only pointing device goes while the pointer is over the figure
// (a mouse unplugged) and another comes (one plugged in): the new one drags
// the figure as the first would have.
void APointerPluggedInAfterTheLastWentAwayDrags(const DesktopDriver &desktop, ToyProcess &toy)
{
    if (!desktop.replugPointer)
        GTEST_SKIP() << desktop.name << "'s pointer cannot be unplugged here";
    Seen seen;
    ASSERT_TRUE(WaitForMovingFigure(desktop, &seen));
    ASSERT_TRUE(desktop.pointerTo(seen.innerX, seen.innerY));
    ASSERT_TRUE(WaitForNextFrame(desktop));
    ASSERT_TRUE(desktop.replugPointer());
    ASSERT_TRUE(WaitForNextFrame(desktop));
    ASSERT_NO_FATAL_FAILURE(DragByTheRule(desktop));
    ClickTheFigureAndQuitWithEsc(desktop, toy);
}

// The cursor theme of the arrow test: a green square, which no other theme
// and no figure draws. The toy reads it from its environment at start.
const unsigned SQUARE_GREEN = 0x00FF00;
const int SQUARE_SIZE = 16;

void UseTheSquareCursorTheme(const DesktopDriver &, ToyProcess &toy)
{
    std::string icons = toy.Folder().Path() + "/icons";
    ASSERT_TRUE(
        WriteSquareCursorTheme(icons, "qn-square", 0xFF000000u | SQUARE_GREEN, SQUARE_SIZE));
    setenv("XCURSOR_PATH", icons.c_str(), 1);
    setenv("XCURSOR_THEME", "qn-square", 1);
}

// Windows shows the class's arrow while the mouse is over the window: over
// the figure the desktop shows the theme's square at the pointer; over the
// desktop beside it, the desktop's own arrow.
void TheThemesArrowShowsOverTheFigure(const DesktopDriver &desktop, ToyProcess &toy)
{
    unsetenv("XCURSOR_PATH");
    unsetenv("XCURSOR_THEME");
    if (!desktop.pointerPixels)
        GTEST_SKIP() << "the pointer's image on " << desktop.name << " cannot be read here";
    const int HALF = SQUARE_SIZE * SQUARE_SIZE / 2;
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    int square = 0;
    while (square < HALF && std::chrono::steady_clock::now() < end)
    {
        // On the figure as it is now: it tumbles away from the pointer.
        Seen seen;
        ASSERT_TRUE(WaitForMovingFigure(desktop, &seen));
        ASSERT_TRUE(desktop.pointerTo(seen.innerX, seen.innerY));
        square = desktop.pointerPixels(seen.innerX, seen.innerY, SQUARE_GREEN, SQUARE_SIZE);
    }
    EXPECT_GE(square, HALF) << "no arrow of the theme's over the figure";

    const int awayX = 1000, awayY = 900;
    ASSERT_TRUE(desktop.pointerTo(awayX, awayY));
    end = std::chrono::steady_clock::now() + std::chrono::duration<double>(10);
    while ((square = desktop.pointerPixels(awayX, awayY, SQUARE_GREEN, SQUARE_SIZE)) != 0 &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(0, square) << "the theme's arrow stays over the desktop";
    QuitWithEsc(desktop, toy);
}

// '2' held lengthens every band of the silhouette: the region reaches up to
// 40 rows below the figure, one more each frame, and shows the clear colour
// there. '1' held shortens them back to the one row of the start.
void HeldKeysChangeTheRowSpan(const DesktopDriver &desktop, ToyProcess &toy)
{
    // Where a capture can fall between a frame's region and its picture, the
    // start is the least of a few.
    Seen start;
    ASSERT_TRUE(LookNow(desktop, &start));
    for (int i = 0; i < 5; i++)
    {
        Seen again;
        ASSERT_TRUE(LookNow(desktop, &again));
        start = again.reach < start.reach ? again : start;
    }
    EXPECT_LE(start.reach, 4) << "one row at start";
    EXPECT_LE(start.red, RedAllowed(desktop, start)) << "the clear colour showed before any key";
    // The reach shows only while the tumbling figure keeps clear of the
    // window's bottom edge: the key is held until a capture shows it.
    Seen longer;
    EXPECT_TRUE(HoldKeyUntil(
        desktop, "2", [](const Seen &look) { return look.reach >= 30 && look.reach <= 44; },
        &longer))
        << "the region reached " << longer.reach << " rows below the figure";
    Seen shorter;
    EXPECT_TRUE(HoldKeyUntil(
        desktop, "1", [](const Seen &look) { return look.reach <= 4; }, &shorter))
        << "the bands did not shorten back (" << shorter.reach << " rows)";
    QuitWithEsc(desktop, toy);
}

// The depth image: 640 x 480 at 24 bits, white where the scene was empty and
// red where the figure is.
void ExpectADepthImage(const std::vector<unsigned char> &bmp)
{
    ASSERT_EQ((size_t)(54 + TOY_WINDOW_WIDTH * TOY_WINDOW_HEIGHT * 3), bmp.size());
    EXPECT_EQ('B', bmp[0]);
    EXPECT_EQ('M', bmp[1]);
    long red = 0, other = 0;
    for (size_t i = 54; i + 2 < bmp.size(); i += 3)
    {
        const unsigned char *p = &bmp[i];
        bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
        bool isRed = p[0] == 0 && p[1] == 0 && p[2] == 255;
        other += !white && !isRed;
        red += isRed;
    }
    EXPECT_EQ(0, other) << "only white and red";
    EXPECT_GT(red, 2000) << "a figure of some size";
}

// 'P' writes the depth image and says so in a box; Enter closes the box,
// the frames go on, and one tap made one box.
void PWritesTheDepthImageAndShowsItsBox(const DesktopDriver &desktop, ToyProcess &toy)
{
    const std::string bmp = toy.Folder().File("depth_test.bmp");
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    while (FileSize(bmp) <= 0 && std::chrono::steady_clock::now() < end)
        ASSERT_TRUE(desktop.holdKey("p", 1000));
    std::string text;
    ASSERT_TRUE(desktop.boxShows(true, DEADLINE, &text)) << "no box on the desktop";
    if (!text.empty())
    {
        EXPECT_EQ("Wrote image representation of depth buffer to 'depth_test.bmp'.", text);
    }
    ExpectADepthImage(ReadFileBytes(bmp));
    // Typed again until the box is gone: its keyboard may come after the
    // first key (a new window's focus on a compositor).
    end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    bool closed = false;
    while (!closed && std::chrono::steady_clock::now() < end)
    {
        ASSERT_TRUE(desktop.holdKey("Return", 200));
        closed = desktop.boxShows(false, 2, nullptr);
    }
    ASSERT_TRUE(closed) << "Enter did not close the box";
    ASSERT_TRUE(WaitForMovingFigure(desktop)) << "no frames after the box";
    EXPECT_TRUE(desktop.boxShows(false, 0, nullptr)) << "one tap, one box";
    if (desktop.keysComeBackAfterTheBox)
        QuitWithEsc(desktop, toy);
    else
        ClickTheFigureAndQuitWithEsc(desktop, toy);
}

// A model of 16 x 16 x 16 small cubes: each frame's region has thousands of
// rectangles (over ten thousand in the layer's own form), far more than a
// connection to the display holds as one request each. The figure shows and
// keeps moving (the connection stays), and Esc ends the run as usual.
void UseAModelOfThousandsOfSmallCubes(const DesktopDriver &desktop, ToyProcess &toy)
{
    if (!desktop.showsRegionsOfThousands)
        GTEST_SKIP() << desktop.name << " shows no window whose region has thousands of rectangles";
    WriteFileBytes(toy.Folder().File("nimbol.3ds"), CubeLatticeFile(16, 1.0f, 0.2f));
}

void AFigureOfThousandsOfSmallCubesShows(const DesktopDriver &desktop, ToyProcess &toy)
{
    for (int i = 0; i < 5; i++)
        ASSERT_TRUE(WaitForNextFrame(desktop)) << "the figure stopped at look " << i;
    Seen last;
    ASSERT_TRUE(LookNow(desktop, &last));
    EXPECT_GE(last.figure, FIGURE_PIXELS_LEAST) << "the figure went missing";
    EXPECT_EQ(0, last.outside) << "pixels outside the window's box changed";
    QuitWithEsc(desktop, toy);
}

// Looks until three in a row show the figure alone in the window's box, as
// a person sees it once a desktop's doing is over.
bool FigureAloneAgain(const DesktopDriver &desktop, Seen *last)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(DEADLINE);
    int inARow = 0;
    while (inARow < 3 && std::chrono::steady_clock::now() < end)
    {
        if (!LookNow(desktop, last))
            return false;
        bool alone = last->figure >= FIGURE_PIXELS_LEAST && last->outside == 0 &&
                     last->red <= RedAllowed(desktop, *last);
        inARow = alone ? inARow + 1 : 0;
    }
    return inARow == 3;
}

// On Windows no shell action makes a popup without a sizing frame full
// screen or maximised. Whatever the desktop does with the request, the
// state goes, the figure is alone again where the window is, and the keys
// still reach the toy.
void FullScreenAndMaximiseAreUndone(const DesktopDriver &desktop, ToyProcess &toy)
{
    if (!desktop.askStateUntilUndone)
        GTEST_SKIP() << desktop.name << " has no full screen or maximise for the toy's window";
    for (bool full : {true, false})
    {
        SCOPED_TRACE(full ? "full screen" : "maximise");
        ASSERT_TRUE(desktop.askStateUntilUndone(full, DEADLINE)) << "the state stayed";
        Seen last;
        EXPECT_TRUE(FigureAloneAgain(desktop, &last))
            << "the last look: " << last.figure << " pixels of figure, " << last.outside
            << " outside the window's box, " << last.red << " of clear colour";
    }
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
    ExpectTheDefaultsWritten(toy, code);
}

// ---- The table --------------------------------------------------------------

struct Behaviour
{
    const char *name;
    void (*check)(const DesktopDriver &desktop, ToyProcess &toy);
    // Null: the toy as it ships. May skip, where the desktop cannot give it.
    void (*beforeStart)(const DesktopDriver &desktop, ToyProcess &toy);
};

const Behaviour BEHAVIOURS[] = {
    {"OnlyTheFigureShows", OnlyTheFigureShows, nullptr},
    {"ClicksFallThroughBesideTheFigureOnly", ClicksFallThroughBesideTheFigureOnly, nullptr},
    {"DragMovesTheFigureByOneAndAHalfTimesThePointer",
     DragMovesTheFigureByOneAndAHalfTimesThePointer, nullptr},
    {"APointerPluggedInAfterTheLastWentAwayDrags", APointerPluggedInAfterTheLastWentAwayDrags,
     nullptr},
    {"TheThemesArrowShowsOverTheFigure", TheThemesArrowShowsOverTheFigure, UseTheSquareCursorTheme},
    {"HeldKeysChangeTheRowSpan", HeldKeysChangeTheRowSpan, nullptr},
    {"PWritesTheDepthImageAndShowsItsBox", PWritesTheDepthImageAndShowsItsBox, nullptr},
    {"AFigureOfThousandsOfSmallCubesShows", AFigureOfThousandsOfSmallCubesShows,
     UseAModelOfThousandsOfSmallCubes},
    {"FullScreenAndMaximiseAreUndone", FullScreenAndMaximiseAreUndone, nullptr},
    {"TheDesktopsCloseEndsTheRun", TheDesktopsCloseEndsTheRun, nullptr},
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
    if (GetParam().beforeStart)
    {
        ASSERT_NO_FATAL_FAILURE(GetParam().beforeStart(*desktop, toy));
        if (IsSkipped())
            return;
    }
    toy.Start();
    ASSERT_TRUE(WaitForMovingFigure(*desktop)) << "the figure never showed";
    GetParam().check(*desktop, toy);
}

INSTANTIATE_TEST_SUITE_P(Table, ProgramOnTheDesktop, testing::ValuesIn(BEHAVIOURS),
                         [](const testing::TestParamInfo<Behaviour> &info)
                         { return std::string(info.param.name); });

} // namespace
