/*
 * Keeps the live windows in one linked list and checks a handle by comparing its address along
 * that list, so a stale handle is not dereferenced. Directly sent messages pass this check before
 * the window procedure runs. A window must therefore be linked before its creation messages, or
 * they report failure.
 */
#include "platform/linux/shared/linux_window.h"

#include "platform/linux/shared/linux_device_context.h"
#include "platform/linux/shared/linux_message_queue.h"
#include "platform/linux/shared/live_list.h"

#include <stdlib.h>

static LinuxWindow *liveWindows;

LinuxWindow *LinuxFirstWindow(void)
{
    return liveWindows;
}

void LinuxLinkWindow(LinuxWindow *window)
{
    LinkLive(&liveWindows, window);
}

void LinuxUnlinkWindow(LinuxWindow *window)
{
    UnlinkLive(&liveWindows, window);
}

int LinuxIsWindow(HWND window)
{
    if (!window)
        return 0;
    for (LinuxWindow *live = liveWindows; live; live = live->next)
        if (live == window)
            return 1;
    return 0;
}

void LinuxCloseWindowsOfLostDisplay(void)
{
    static int closed;
    if (closed)
        return;
    closed = 1;
    // WM_CLOSE is queued, not sent, so no window procedure can unlink a window during this walk.
    for (LinuxWindow *window = liveWindows; window; window = window->next)
        if (!window->parent)
            LinuxQueueMessage(window, WM_CLOSE, 0, 0, 0);
}

LRESULT LinuxSendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!LinuxIsWindow(window))
        return 0;
    return window->windowProc(window, message, wParam, lParam);
}

HDC LinuxOwnDC(LinuxWindow *window)
{
    if (!window->ownDC)
    {
        // Zeroed memory gives pixelFormat 0, meaning not yet set, and a null pbuffer.
        window->ownDC = (HDC)calloc(1, sizeof(LinuxDeviceContext));
        if (!window->ownDC)
            return 0;
        window->ownDC->window = window;
    }
    return window->ownDC;
}

int LinuxIsOwnDC(HWND window, HDC dc)
{
    return LinuxIsWindow(window) && dc && dc == window->ownDC;
}

int LinuxSendCreationMessages(LinuxWindow *window)
{
    if (LinuxSendMessage(window, WM_CREATE, 0, 0) == -1 || !LinuxIsWindow(window))
        return 0;
    LinuxSendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->width, window->height));
    // The WM_SIZE handler may have destroyed the window, and the next line reads its record.
    if (LinuxIsWindow(window))
        LinuxSendMessage(window, WM_MOVE, 0, MAKELPARAM(window->x, window->y));
    return LinuxIsWindow(window);
}
