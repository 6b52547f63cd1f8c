// When the program cannot start on this display at all (no display, no GLX,
// no visual GL can draw on), Windows would have it show its own message or
// nothing; on X nothing may be seen at all. The layer then writes one line on
// stderr, in every build, naming the program, the display and what is
// missing: `quorblenimbol: cannot open display ":5"` (linux_start_failure.h:
// with the compositor's lack first when Wayland was left). Only the first such
// line of a process is written; the program's own results do not change.
#pragma once
#include <X11/Xlib.h>

// `display` may be null (no connection): the name is then DISPLAY's.
void X11ReportStartFailure(Display *display, const char *what);
// Why no window format could be had: no GLX on the display, or none of its
// visuals of the screen's depth that GL draws on with what was asked.
void X11ReportNoWindowFormat(Display *display);
