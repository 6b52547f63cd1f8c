// The record behind an HICON: LoadIconA hands out the program's one icon
// (its images: linux_icon_images.h) on every window system; each system
// shows a class icon as it can.
#pragma once
#include "platform/linux/shared/linux_icon_images.h"
#include "platform/linux/shared/linux_win_user.h"

// The program's icon resource number, the only one it has.
enum
{
    LINUX_PROGRAM_ICON_ID = 102
};

struct LinuxIcon
{
    const LinuxIconImage *images;
    int imageCount;
};
