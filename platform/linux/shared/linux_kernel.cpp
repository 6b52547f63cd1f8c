// KERNEL32 calls on POSIX.
#include "platform/linux/shared/linux_kernel.h"

#include <errno.h>
#include <time.h>

struct LinuxModule
{
    int unused;
};

static LinuxModule programModule;

HMODULE GetModuleHandleA(LPCSTR moduleName)
{
    // Only the program itself is a module here.
    return moduleName ? 0 : &programModule;
}

DWORD GetTickCount(void)
{
    // Milliseconds since boot, truncated to 32 bits so that it wraps after
    // about 49.7 days, as the real one does.
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    unsigned long long ms =
        (unsigned long long)now.tv_sec * 1000ull + (unsigned long long)now.tv_nsec / 1000000ull;
    return (DWORD)ms;
}

void Sleep(DWORD milliseconds)
{
    struct timespec left;
    left.tv_sec = milliseconds / 1000;
    left.tv_nsec = (long)(milliseconds % 1000) * 1000000L;
    while (nanosleep(&left, &left) != 0 && errno == EINTR)
    {
    }
}
