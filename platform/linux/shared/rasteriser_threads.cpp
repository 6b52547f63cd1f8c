// The software rasteriser's thread count (see rasteriser_threads.h).
#include "platform/linux/shared/rasteriser_threads.h"

#include "platform/linux/shared/fault_switch.h"

#include <dirent.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum
{
    RASTERISER_THREADS_MOST = 4,  // above the fastest refresh that two make
    RASTERISER_THREADS_PACED = 2, // up to it
    TWO_THREADS_FASTEST_MILLIHERTZ = 80000
};

// The processors this process may run on: its affinity (taskset, cgroups'
// cpusets), which Mesa's own count of online processors does not see.
static int UsableProcessors(void)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    long online = sysconf(_SC_NPROCESSORS_ONLN);
    return online > 0 ? (int)online : 1;
}

// The count to ask for with `processors` usable on a display of
// `refreshMilliHertz` (0: not known, 60 Hz): 0 (Mesa rasterises on the
// calling thread, as it does by itself on one processor) up to
// RASTERISER_THREADS_MOST.
static int RasteriserThreadsFor(int processors, int refreshMilliHertz)
{
    if (processors <= 1)
        return 0;
    int most = refreshMilliHertz > TWO_THREADS_FASTEST_MILLIHERTZ ? RASTERISER_THREADS_MOST
                                                                  : RASTERISER_THREADS_PACED;
    return processors < most ? processors : most;
}

void LinuxChooseRasteriserThreads(int fastestRefreshMilliHertz)
{
    if (PlatformFaultActive("RasteriserThreads") || getenv("LP_NUM_THREADS"))
        return;
    char count[16];
    snprintf(count, sizeof count, "%d",
             RasteriserThreadsFor(UsableProcessors(), fastestRefreshMilliHertz));
    setenv("LP_NUM_THREADS", count, 0);
}

int LinuxRunningRasteriserThreads(void)
{
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return -1;
    int count = 0;
    while (struct dirent *entry = readdir(tasks))
    {
        char path[300], name[32] = {};
        snprintf(path, sizeof path, "/proc/self/task/%s/comm", entry->d_name);
        FILE *comm = fopen(path, "r");
        if (!comm)
            continue;
        if (fgets(name, sizeof name, comm) && strncmp(name, "llvmpipe-", 9) == 0)
            count++;
        fclose(comm);
    }
    closedir(tasks);
    return count;
}
