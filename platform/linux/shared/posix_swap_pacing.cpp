// The swap slots' arithmetic on CLOCK_MONOTONIC, with an absolute sleep so
// that a late wake-up does not push the next slot.
#include "platform/linux/shared/posix_swap_pacing.h"

#include <errno.h>
#include <time.h>

enum
{
    UNKNOWN_REFRESH_MILLIHERTZ = 60000
};

static const int64_t NANOSECONDS_PER_SECOND = 1000000000;

static int64_t MonotonicNow(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * NANOSECONDS_PER_SECOND + now.tv_nsec;
}

static void MonotonicSleepUntil(int64_t time)
{
    struct timespec until;
    until.tv_sec = (time_t)(time / NANOSECONDS_PER_SECOND);
    until.tv_nsec = (long)(time % NANOSECONDS_PER_SECOND);
    // clock_nanosleep returns its error rather than setting errno. As `until` is absolute, a sleep
    // cut short by a signal restarts with the same value and still ends on time.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, 0) == EINTR)
    {
    }
}

static PacingNow clockNow = MonotonicNow;
static PacingSleepUntil clockSleepUntil = MonotonicSleepUntil;

void PosixUsePacingClock(PacingNow now, PacingSleepUntil sleepUntil)
{
    clockNow = now ? now : MonotonicNow;
    clockSleepUntil = sleepUntil ? sleepUntil : MonotonicSleepUntil;
}

int64_t PosixSwapPeriod(int refreshMilliHertz)
{
    int64_t milliHertz = refreshMilliHertz > 0 ? refreshMilliHertz : UNKNOWN_REFRESH_MILLIHERTZ;
    // Whole nanoseconds, the fraction dropped: 60000 gives 1000000000 * 1000 / 60000 = 16666666.
    return NANOSECONDS_PER_SECOND * 1000 / milliHertz;
}

void PosixStartPacing(LinuxSwapPacing *pacing, int64_t period)
{
    pacing->period = period;
    pacing->anchor = 0;
    // -1 sends the first swap past the grid test in PosixTakeSwapSlot, so the anchor of 0 is never
    // used as a time.
    pacing->slot = -1;
}

int64_t PosixTakeSwapSlot(LinuxSwapPacing *pacing, int64_t now)
{
    // With period 10, anchor 100 and slot 0, a swap at 104 gets 110 and slot 1. The next one, at
    // 125, has missed 120: it goes at 125, which becomes the new anchor with slot 0.
    int64_t next = pacing->anchor + (pacing->slot + 1) * pacing->period;
    if (pacing->slot >= 0 && now <= next)
    {
        pacing->slot++;
        return next;
    }
    pacing->anchor = now;
    pacing->slot = 0;
    return now;
}

void PosixWaitForSwapSlot(LinuxSwapPacing *pacing)
{
    int64_t now = clockNow();
    int64_t time = PosixTakeSwapSlot(pacing, now);
    if (time > now)
        clockSleepUntil(time);
}
