// LoadIconA and the window icon property.
#include "platform/linux/x11/x11_icon.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_icon_images.h"

#include <X11/Xatom.h>
#include <stdint.h>
#include <stdlib.h>

struct LinuxIcon
{
    const LinuxIconImage *images;
    int imageCount;
};

static const LinuxIcon PROGRAM_ICON = {X11_ICON_IMAGES, X11_ICON_IMAGE_COUNT};

HICON LoadIconA(HINSTANCE instance, LPCSTR name)
{
    if (PlatformFaultActive("LoadIconA"))
        return 0;
    // The program's module holds one icon resource; system icons (a null
    // instance) have no picture here.
    if (!instance || instance != GetModuleHandleA(0) ||
        name != MAKEINTRESOURCEA(X11_PROGRAM_ICON_ID))
        return 0;
    return (HICON)&PROGRAM_ICON;
}

// The property is a list of images, each its width, its height and then its
// ARGB pixels, every value a 32-bit item (a long on the client side).
static long IconPropertyLength(const LinuxIcon *icon)
{
    long length = 0;
    for (int i = 0; i < icon->imageCount; i++)
        length += 2 + (long)icon->images[i].width * icon->images[i].height;
    return length;
}

static void FillIconProperty(const LinuxIcon *icon, long *items)
{
    for (int i = 0; i < icon->imageCount; i++)
    {
        const LinuxIconImage *image = &icon->images[i];
        *items++ = image->width;
        *items++ = image->height;
        long pixelCount = (long)image->width * image->height;
        for (long p = 0; p < pixelCount; p++)
            *items++ = (long)image->pixels[p];
    }
}

int X11SetWindowIcon(LinuxWindow *window, HICON icon)
{
    if (!icon)
        return 1;
    long length = IconPropertyLength(icon);
    long *items = (long *)malloc((size_t)length * sizeof(long));
    if (!items)
        return 0;
    FillIconProperty(icon, items);
    Atom netWmIcon = XInternAtom(window->display, "_NET_WM_ICON", False);
    X11BeginTrap(window->display);
    XChangeProperty(window->display, window->xid, netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    (const unsigned char *)items, (int)length);
    int failed = X11EndTrap(window->display);
    free(items);
    return !failed;
}
