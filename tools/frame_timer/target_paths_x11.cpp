#include "target_paths.h"

#include "platform/linux/fault_switch.h"

#include <dirent.h>
#include <stdio.h>
#include <string.h>

struct TargetPath
{
    const char *name;
    int copy;        // the GLX pbuffer and its copy
    int mesaThreads; // Mesa's own count of rasteriser threads
};

static const TargetPath PATHS[] = {
    {"copy", 1, 1},
    {"framebuffer", 0, 1},
    {"shipped", 0, 0},
};

int TargetPathCount(void)
{
    return (int)(sizeof PATHS / sizeof PATHS[0]);
}

const char *TargetPathName(int path)
{
    return PATHS[path].name;
}

void SelectTargetPath(int path)
{
    PlatformSetFault("PbufferFramebuffer", PATHS[path].copy);
    PlatformSetFault("RasteriserThreads", PATHS[path].mesaThreads);
}

// llvmpipe names its threads llvmpipe-0, llvmpipe-1, ...
static int CountRasteriserThreads(void)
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

const char *TargetPathThreads(void)
{
    static char phrase[48];
    snprintf(phrase, sizeof phrase, "%d rasteriser threads", CountRasteriserThreads());
    return phrase;
}
