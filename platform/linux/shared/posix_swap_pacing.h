// Swaps paced to the display's refresh, for a GL that does not wait for it
// (Mesa's software rasteriser), as a driver with a swap interval of 1 paces
// them on Windows. Window-system neutral: the window system's part gives the
// refresh rate and says whether its driver already waits.
//
// The swaps take slots of one refresh period on a grid of absolute times, so
// the period does not drift with the time the frames take or the sleep's
// lateness. A frame ready before its slot waits for it; a frame that comes
// after its slot (a stall, or frames slower than the refresh) is swapped at
// once and the grid starts again from it: missed refreshes are not made up,
// so two swaps are never closer than one period.
#pragma once
#include <stdint.h>

struct LinuxSwapPacing
{
    int64_t period; // nanoseconds between slots
    int64_t anchor; // the time of slot 0
    int64_t slot;   // the slot the last swap took; -1 before the first
};

// The period for a refresh rate in millihertz; 60 Hz when it is not known
// (0 or less).
int64_t PosixSwapPeriod(int refreshMilliHertz);

// A grid of `period` whose first swap takes the time it comes at.
void PosixStartPacing(LinuxSwapPacing *pacing, int64_t period);

// The time the swap that comes at `now` goes at (now or later), and the slot
// taken for it.
int64_t PosixTakeSwapSlot(LinuxSwapPacing *pacing, int64_t now);

// Waits, on the pacing clock, until the next swap's time.
void PosixWaitForSwapSlot(LinuxSwapPacing *pacing);

// The pacing clock: nanoseconds of the monotonic clock, and an absolute
// sleep on it. Tests put their own clock in its place (both null: the real
// one again), so that what they count does not depend on the machine's speed.
typedef int64_t (*PacingNow)(void);
typedef void (*PacingSleepUntil)(int64_t time);
void PosixUsePacingClock(PacingNow now, PacingSleepUntil sleepUntil);
