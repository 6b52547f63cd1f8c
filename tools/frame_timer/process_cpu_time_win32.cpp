/*
 * Adds the kernel and user times from GetProcessTimes, or gives 0 when it fails.
 */
#include "process_cpu_time.h"

#include <windows.h>

static double Microseconds(const FILETIME &time)
{
    ULARGE_INTEGER ticks; // 100 ns each
    ticks.LowPart = time.dwLowDateTime;
    ticks.HighPart = time.dwHighDateTime;
    // Ten ticks make a microsecond, so 25 ticks give 2.5.
    return (double)ticks.QuadPart / 10.0;
}

double ProcessCpuMicroseconds(void)
{
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return 0;
    return Microseconds(kernel) + Microseconds(user);
}
