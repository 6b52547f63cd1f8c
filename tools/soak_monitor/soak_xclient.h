// The program as the X server sees it: its client (found by process id with
// the XRes extension), its resources, its window and that window's shape.
#pragma once
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <sys/types.h>

#include <map>
#include <string>

// 1 when the server has XRes 1.2, XTest and SHAPE, which the watch needs.
int CheckExtensions(Display *display);

// The client whose process id is `pid`; 1 when found.
int FindClientOfPid(Display *display, pid_t pid, XResClient *client);

// The client's mapped top-level window titled `title`, or None.
Window FindClientWindow(Display *display, const XResClient *client, const char *title);

// What the server holds for the client: a count per resource type (WINDOW,
// PIXMAP, GC, ...) and the bytes of its pixmaps.
struct XResourceSample
{
    std::map<std::string, unsigned> counts;
    unsigned long pixmapBytes;
};

int SampleXResources(Display *display, const XResClient *client, XResourceSample *sample);
// "WINDOW=2 PIXMAP=1 ..." for the log.
std::string DescribeXResources(const XResourceSample *sample);

// Where the window's top-left corner is on the root window.
int WindowRootPosition(Display *display, Window window, int *x, int *y);
// The centre, in root coordinates, of the largest rectangle of the window's
// bounding shape: a point on the model. 0 when the shape is empty.
int PointOnShape(Display *display, Window window, int *x, int *y);
