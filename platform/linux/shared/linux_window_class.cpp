// Window classes: RegisterClassA, UnregisterClassA and LoadCursorA.
#include "platform/linux/shared/linux_window_class.h"

#include "platform/linux/shared/fault_switch.h"

#include <stdint.h>
#include <string.h>

enum
{
    MAX_WINDOW_CLASSES = 16
};

// Atom n names slot n - 1, so that no atom is 0.
static LinuxWindowClass classes[MAX_WINDOW_CLASSES];

struct LinuxCursor
{
    int unused;
};

// The one cursor the program asks for. X windows show the parent's (the
// desktop's) arrow unless told otherwise, so X needs no cursor of its own;
// on Wayland the pointer shows the cursor theme's arrow over a window whose
// class has this cursor (wl_cursor.cpp).
static LinuxCursor arrowCursor;

static int IsAtom(LPCSTR name)
{
    return (uintptr_t)name <= 0xFFFF;
}

static int FindClassSlot(LPCSTR name)
{
    if (!name)
        return -1;
    if (IsAtom(name))
    {
        int slot = (int)(uintptr_t)name - 1;
        return slot >= 0 && slot < MAX_WINDOW_CLASSES && classes[slot].name[0] ? slot : -1;
    }
    for (int i = 0; i < MAX_WINDOW_CLASSES; i++)
        if (classes[i].name[0] && strcmp(classes[i].name, name) == 0)
            return i;
    return -1;
}

const LinuxWindowClass *LinuxFindWindowClass(LPCSTR name)
{
    int slot = FindClassSlot(name);
    return slot >= 0 ? &classes[slot] : 0;
}

ATOM LinuxAddWindowClass(const WNDCLASSA *windowClass)
{
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
        IsAtom(windowClass->lpszClassName))
        return 0;
    size_t length = strlen(windowClass->lpszClassName);
    if (length == 0 || length >= LINUX_CLASS_NAME_SIZE)
        return 0;
    // As on Windows, a name that is taken cannot be registered again.
    if (FindClassSlot(windowClass->lpszClassName) >= 0)
        return 0;
    for (int i = 0; i < MAX_WINDOW_CLASSES; i++)
    {
        LinuxWindowClass *slot = &classes[i];
        if (slot->name[0])
            continue;
        memcpy(slot->name, windowClass->lpszClassName, length + 1);
        slot->style = windowClass->style;
        slot->windowProc = windowClass->lpfnWndProc;
        slot->instance = windowClass->hInstance;
        slot->icon = windowClass->hIcon;
        slot->cursor = windowClass->hCursor;
        return (ATOM)(i + 1);
    }
    return 0;
}

ATOM RegisterClassA(const WNDCLASSA *windowClass)
{
    if (PlatformFaultActive("RegisterClassA"))
        return 0;
    return LinuxAddWindowClass(windowClass);
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance)
{
    (void)instance; // one module: every class belongs to the program
    if (PlatformFaultActive("UnregisterClassA"))
        return FALSE;
    int slot = FindClassSlot(className);
    if (slot < 0)
        return FALSE;
    memset(&classes[slot], 0, sizeof classes[slot]);
    return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    // Only the system's arrow exists; the program has no cursor resources.
    if (instance || name != IDC_ARROW)
        return 0;
    return &arrowCursor;
}
