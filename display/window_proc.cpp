// The window procedure and the window drag.
#include "display/window_proc.h"

#include "display/quit_flag.h"
#include "display/gl_window.h"
#include "display/key_table.h"
#include "display/viewport.h"

DragAnchor g_dragAnchor = {-1, -1};

// The window moves one and a half times as far as the mouse.
static const double DRAG_SCALE = 1.5;

static void HandleKeyDown(WPARAM key)
{
    g_keyTable[key & 0xFF] = 1;
    if (key == VK_ESCAPE)
        g_quitFlag = 1;
}

static void HandleKeyUp(WPARAM key)
{
    g_keyTable[key & 0xFF] = 0;
}

static int IsRefusedCommand(WPARAM command)
{
    return command == SC_SCREENSAVE || command == SC_MONITORPOWER;
}

static void ClearDragAnchor(void)
{
    g_dragAnchor.x = -1;
    g_dragAnchor.y = -1;
}

// Scaled and truncated toward zero: 1 -> 1, 2 -> 3, 3 -> 4, -1 -> -1.
static int DragStep(int distance)
{
    return (int)(distance * DRAG_SCALE);
}

static void HandleMouseMove(WPARAM keys, LPARAM position)
{
    if (!(keys & MK_LBUTTON))
    {
        ClearDragAnchor();
        return;
    }
    int x = (int16_t)LOWORD(position);
    int y = (int16_t)HIWORD(position);
    HWND window = g_glWindow.window;
    if (g_dragAnchor.x == -1 || g_dragAnchor.y == -1 || !window)
    {
        g_dragAnchor.x = x;
        g_dragAnchor.y = y;
        return;
    }
    int dx = DragStep(x - g_dragAnchor.x);
    int dy = DragStep(y - g_dragAnchor.y);
    // Without the window's place there is nowhere sound to move it to: that
    // step is skipped, and the drag goes on from the next move.
    RECT place;
    if (GetWindowRect(window, &place))
        SetWindowPos(window, 0, place.left + dx, place.top + dy, -1, -1, SWP_NOSIZE | SWP_NOZORDER);
    // The next move anchors again, in the window's new client coordinates.
    ClearDragAnchor();
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SIZE:
        ResizeViewport(LOWORD(lParam), HIWORD(lParam));
        return 0;
    case WM_ACTIVATE:
        return 0;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    case WM_KEYDOWN:
        HandleKeyDown(wParam);
        return 0;
    case WM_KEYUP:
        HandleKeyUp(wParam);
        return 0;
    case WM_SYSCOMMAND:
        if (IsRefusedCommand(wParam))
            return 0;
        break;
    case WM_MOUSEMOVE:
        HandleMouseMove(wParam, lParam);
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
