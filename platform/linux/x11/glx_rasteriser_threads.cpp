// The software rasteriser's thread count on X (see glx_rasteriser_threads.h).
#include "platform/linux/x11/glx_rasteriser_threads.h"

#include "platform/linux/shared/rasteriser_threads.h"
#include "platform/linux/x11/x11_refresh_rate.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>

// Passes the fastest monitor's refresh rate to the shared thread choice, and separately counts the
// rasteriser threads by reading each task's name from /proc.
void GlxChooseRasteriserThreads(void)
{
    LinuxChooseRasteriserThreads(X11FastestRefreshMilliHertz());
}

int GlxRunningRasteriserThreads(void)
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
        // A thread can end between readdir and fopen, so an unreadable entry is skipped rather
        // than failing the count.
        if (!comm)
            continue;
        // Only the prefix is compared, because comm ends in a newline: "llvmpipe-12\n" counts too.
        if (fgets(name, sizeof name, comm) && strncmp(name, "llvmpipe-", 9) == 0)
            count++;
        fclose(comm);
    }
    closedir(tasks);
    return count;
}
