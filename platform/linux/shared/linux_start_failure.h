// The one line on stderr for a start that cannot happen, shared by both
// window systems (PORTING.md, "A start that cannot happen"): the program's
// name, then what is missing, in every build; only the first such line of a
// process is written. When the layer leaves Wayland for X11 because of the
// compositor, the reason is kept: if X11 cannot start either, its line names
// both (a compositor without the layer shell and no DISPLAY, say).
#pragma once

// Writes "<program>: <text>" and a new line, once per process.
void LinuxReportStartFailure(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Why the compositor that WAYLAND_DISPLAY names was not taken, as "compositor
// "NAME" has no ..." (the X11 half appends its own lack after it).
void LinuxNoteWaylandRefused(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The reason kept; empty when Wayland was not tried.
const char *LinuxWaylandRefusal(void);
