#include "target_paths.h"

#include "platform/linux/fault_switch.h"

static const char *const PATH_NAMES[] = {"copy", "framebuffer"};

int TargetPathCount(void)
{
    return 2;
}

const char *TargetPathName(int path)
{
    return PATH_NAMES[path];
}

void SelectTargetPath(int path)
{
    PlatformSetFault("PbufferFramebuffer", path == 0);
}
