// A plain X window for the shape tests, wrapped as an HWND as the X11 half's
// window record holds it (its X11 part: display, then the X window), and the
// shape the server holds for it.
#pragma once
#include "platform/win_region.h"
#include "platform/linux/x11/x11_window.h"

#include <vector>

struct ShapeTestWindow
{
    LinuxWindow record;  // zeroed but for its X11 part
    LinuxX11Window part; // zeroed but for display and xid
    HWND hwnd;
};

// A width x height window at (0, 0) on the layer's connection, mapped when
// `mapped` is set. 1 on success.
int CreateShapeTestWindow(ShapeTestWindow *window, int width, int height, int mapped);
void DestroyShapeTestWindow(ShapeTestWindow *window);

// The window's bounding shape as the server has it (XShapeGetRectangles).
std::vector<RECT> WindowShapeRects(const ShapeTestWindow *window);

// Sets the window's shape straight through XShape, around our layer: lets a
// test see whether a later call changed it.
void SetWindowShapeDirectly(const ShapeTestWindow *window, const RECT &rect);
