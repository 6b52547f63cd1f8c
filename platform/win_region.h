// GDI regions and the window region: CreatePolyPolygonRgn, CreateRectRgn,
// DeleteObject, GetRegionData, SetWindowRgn.
#pragma once
#include "platform/win_types.h"
#ifndef _WIN32
#include "platform/linux/shared/linux_win_region.h"
#endif
