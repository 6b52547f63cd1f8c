/*
 * Adds user and system time from getrusage, or gives 0 when the call fails.
 */
#include "process_cpu_time.h"

#include <sys/resource.h>

double ProcessCpuMicroseconds(void)
{
    struct rusage usage;
    if (getrusage(RUSAGE_SELF, &usage) != 0)
        return 0;
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e6 + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}
