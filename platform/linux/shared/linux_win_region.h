// GDI regions for Linux: a region is a y-x-banded list of rectangles with the
// pixel coverage of Win32's; the window region is the X window's bounding
// shape (XShape).
// What each call must do: platform/PORTING.md, "GDI regions and the window
// region".
#pragma once
#include "platform/linux/shared/linux_win_types.h"

#define ALTERNATE 1
#define WINDING 2

#define RDH_RECTANGLES 1

#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define ERROR 0

typedef struct _RGNDATAHEADER
{
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
} RGNDATAHEADER;

typedef struct _RGNDATA
{
    RGNDATAHEADER rdh;
    char Buffer[1];
} RGNDATA;

HRGN CreatePolyPolygonRgn(const POINT *points, const int *counts, int polygonCount, int fillMode);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
BOOL DeleteObject(HGDIOBJ object);
DWORD GetRegionData(HRGN region, DWORD bufferSize, RGNDATA *data);
int SetWindowRgn(HWND window, HRGN region, BOOL redraw);
