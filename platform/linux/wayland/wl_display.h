// The layer's one Wayland connection and the compositor's globals it uses.
// Every part of the Wayland half talks to the compositor through WlGlobal().
#pragma once
#include <wayland-client.h>

struct zwlr_layer_shell_v1;
struct zwp_idle_inhibit_manager_v1;
struct zwp_relative_pointer_manager_v1;
struct xdg_wm_base;
struct zxdg_output_manager_v1;

enum
{
    // On-demand keyboard focus came with version 4 of the layer shell.
    WL_LAYER_SHELL_VERSION = 4
};

struct LinuxWaylandGlobals
{
    wl_display *display;
    wl_registry *registry;
    wl_compositor *compositor;                // version 4 or later (damage in buffer pixels)
    wl_seat *seat;                            // the first seat; null when the compositor has none
    wl_shm *shm;                              // for the pointer's arrow; null when not offered
    zwlr_layer_shell_v1 *layerShell;          // version WL_LAYER_SHELL_VERSION
    zwp_idle_inhibit_manager_v1 *idleInhibit; // null when the compositor offers none
    xdg_wm_base *wmBase;                      // for ordinary windows (message boxes); may be null
    zxdg_output_manager_v1 *outputManager;    // the outputs' logical places; may be null
    // The pointer's own motion, to tell which place a held button's
    // positions are from (wl_pointer.cpp); null when not offered.
    zwp_relative_pointer_manager_v1 *relativePointer;
};

// Connects to WAYLAND_DISPLAY and takes the globals; 1 when the compositor
// offers a compositor and the layer shell of WL_LAYER_SHELL_VERSION or later.
// Otherwise (no WAYLAND_DISPLAY, no compositor, one that does not answer
// within a few seconds, an older or no layer shell) it leaves nothing open,
// notes why for the start-failure line (linux_start_failure.h) and returns
// 0: the layer then speaks X11.
int WlConnect(void);
// The compositor's name for the start-failure lines: WAYLAND_DISPLAY's.
const char *WlDisplayName(void);
// The globals; display is null once the connection is lost.
const LinuxWaylandGlobals *WlGlobal(void);

// 1 once the connection is lost (the compositor went away or ended it).
// Every call fails at once from then on; the message queue gives each
// top-level window WM_CLOSE.
int WlDisplayLost(void);

// Sends what is buffered and handles the events that are in, waiting up to
// timeoutMs (0: not at all) for more when none are. 0 once the connection
// is lost.
int WlPump(int timeoutMs);
// Sends what libwayland holds, waiting up to timeoutMs for the compositor to
// read: 1 once all of it went (libwayland's buffer is empty), 0 when the
// compositor has not taken it in time or the connection is lost.
int WlFlush(int timeoutMs);
// A round trip: every request so far is handled and its events are in. 0
// when the compositor has not answered within a few seconds (or is lost).
int WlRoundTrip(void);
