#include "platform/linux/x11/x11_icon.h"

#include "platform/linux/shared/linux_icon.h"
#include "platform/linux/x11/x11_display.h"

#include <X11/Xatom.h>
#include <stdint.h>
#include <stdlib.h>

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
    Atom netWmIcon = XInternAtom(X11Part(window)->display, "_NET_WM_ICON", False);
    X11BeginTrap(X11Part(window)->display);
    XChangeProperty(X11Part(window)->display, X11Part(window)->xid, netWmIcon, XA_CARDINAL, 32,
                    PropModeReplace, (const unsigned char *)items, (int)length);
    int failed = X11EndTrap(X11Part(window)->display);
    free(items);
    return !failed;
}
