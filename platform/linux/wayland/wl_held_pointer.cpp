// Telling which place held-button positions are from, by the pointer's own
// motion.
#include "platform/linux/wayland/wl_held_pointer.h"

#include <math.h>

// The two readings' distance from what was seen, in pixels, must be apart
// by this for a frame to count: a position is a 24.8 fixed-point value,
// the smallest move of the window a whole pixel.
static const double CLEAR_MISS = 0.5;

static struct
{
    int fromPress; // the compositor keeps the press's place while a button is held
    POINT pressPlaced;
    int relative; // the frame under way brought the device's own motion
    double dx, dy;
    int previous; // a position was seen before (the last of them below)
    double previousX, previousY;
    POINT previousPlaced; // the surface's taken place when it came
} held;

void WlHeldPress(POINT placed)
{
    held.pressPlaced = placed;
}

void WlHeldRelativeMotion(double dx, double dy)
{
    held.relative = 1;
    held.dx += dx;
    held.dy += dy;
}

// The device moved the pointer by (dx, dy) and the surface's place moved
// by (px, py) since the last position: positions from the press's place
// moved by the device's motion alone, positions from the place now by the
// device's motion less the surface's.
static void Learn(double sx, double sy, POINT placed)
{
    double px = placed.x - held.previousPlaced.x, py = placed.y - held.previousPlaced.y;
    double seenX = sx - held.previousX, seenY = sy - held.previousY;
    double missPress = fabs(seenX - held.dx) + fabs(seenY - held.dy);
    double missNow = fabs(seenX - held.dx + px) + fabs(seenY - held.dy + py);
    if (missPress < CLEAR_MISS && missNow >= CLEAR_MISS)
        held.fromPress = 1;
    else if (missNow < CLEAR_MISS && missPress >= CLEAR_MISS)
        held.fromPress = 0;
}

POINT WlHeldOrigin(POINT placed, double sx, double sy, int isHeld)
{
    int moved = placed.x != held.previousPlaced.x || placed.y != held.previousPlaced.y;
    if (isHeld && held.relative && held.previous && moved)
        Learn(sx, sy, placed);
    held.relative = 0;
    held.dx = held.dy = 0;
    held.previous = 1;
    held.previousX = sx;
    held.previousY = sy;
    held.previousPlaced = placed;
    return isHeld && held.fromPress ? held.pressPlaced : placed;
}
