/*
 * Offers one path, index 0, so selecting does nothing and the index is ignored.
 */
#include "target_paths.h"

int TargetPathCount(void)
{
    return 1;
}

const char *TargetPathName(int)
{
    return "WGL";
}

int TargetPathTimedByDefault(int)
{
    return 1;
}

void SelectTargetPath(int) {}

const char *TargetPathThreads(void)
{
    return "";
}

void HoldDisplayAcrossRounds(void) {}
