// The registered window classes: what CreateWindowExA takes from a class.
#pragma once
#include "platform/linux/shared/linux_win_user.h"

enum
{
    LINUX_CLASS_NAME_SIZE = 128
};

struct LinuxWindowClass
{
    char name[LINUX_CLASS_NAME_SIZE]; // empty: a free slot
    UINT style;
    WNDPROC windowProc;
    HINSTANCE instance;
    HICON icon;
    HCURSOR cursor;
};

// The class by name (or by the atom RegisterClassA returned, as
// MAKEINTATOM does); null when no such class is registered.
const LinuxWindowClass *LinuxFindWindowClass(LPCSTR name);
// Registers without asking the fault switch (the layer's own classes).
ATOM LinuxAddWindowClass(const WNDCLASSA *windowClass);
