// The window procedure of the program's window class: keys into the
// KeyTable, the left-button drag that moves the window, Esc and WM_CLOSE
// to quit, the screen saver and monitor power-down refused, and size
// changes to the viewport.
#pragma once
#include "platform/win_user.h"

#include <stdint.h>

// Client coordinates of the mouse at the last anchoring mouse move;
// (-1, -1) for none. Written only by WindowProc.
struct DragAnchor
{
    int32_t x;
    int32_t y;
};

extern DragAnchor g_dragAnchor;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
