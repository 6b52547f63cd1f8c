/*
 * Keeps a table of call names in which an empty string marks a free slot, so setting, clearing and
 * asking are plain scans.
 */
#include "platform/linux/shared/fault_switch.h"

#include <string.h>

enum
{
    MAX_FAULTS = 16,
    MAX_FAULT_NAME = 64
};

static char activeFaults[MAX_FAULTS][MAX_FAULT_NAME];

static int FindFault(const char *callName)
{
    for (int i = 0; i < MAX_FAULTS; i++)
        if (activeFaults[i][0] && strcmp(activeFaults[i], callName) == 0)
            return i;
    return -1;
}

void PlatformSetFault(const char *callName, int active)
{
    int slot = FindFault(callName);
    if (!active)
    {
        if (slot >= 0)
            activeFaults[slot][0] = 0;
        return;
    }
    // A name already set takes no second slot, so one clear removes it; 63 characters is the
    // longest name that fits with its terminator.
    if (slot >= 0 || strlen(callName) >= MAX_FAULT_NAME)
        return;
    for (int i = 0; i < MAX_FAULTS; i++)
        if (!activeFaults[i][0])
        {
            strcpy(activeFaults[i], callName);
            return;
        }
}

void PlatformClearFaults(void)
{
    memset(activeFaults, 0, sizeof activeFaults);
}

int PlatformFaultActive(const char *callName)
{
    return FindFault(callName) >= 0;
}
