// The connection and the registry. The globals are bound once, at the
// choice of window system; a global that leaves later is not followed (the
// layer has one seat and no output of its own).
#include "platform/linux/wayland/wl_display.h"

#include "platform/linux/wayland/wl_keys.h"
#include "platform/linux/wayland/wl_pointer.h"

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "relative-pointer-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>

static LinuxWaylandGlobals globals;
static int connectionLost;

// ============================================================================
// The registry
// ============================================================================

static void *Bind(wl_registry *registry, uint32_t name, const wl_interface *interface,
                  uint32_t offered, uint32_t wanted)
{
    return wl_registry_bind(registry, name, interface, offered < wanted ? offered : wanted);
}

static void PingWmBase(void *, xdg_wm_base *wmBase, uint32_t serial)
{
    xdg_wm_base_pong(wmBase, serial);
}

static const xdg_wm_base_listener WM_BASE_LISTENER = {PingWmBase};

static void TakeGlobal(void *, wl_registry *registry, uint32_t name, const char *interface,
                       uint32_t version)
{
    if (strcmp(interface, wl_compositor_interface.name) == 0 && version >= 4 && !globals.compositor)
        globals.compositor =
            (wl_compositor *)Bind(registry, name, &wl_compositor_interface, version, 4);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !globals.seat)
        globals.seat = (wl_seat *)Bind(registry, name, &wl_seat_interface, version, 5);
    else if (strcmp(interface, wl_shm_interface.name) == 0 && !globals.shm)
        globals.shm = (wl_shm *)Bind(registry, name, &wl_shm_interface, version, 1);
    else if (strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 &&
             version >= WL_LAYER_SHELL_VERSION && !globals.layerShell)
        globals.layerShell = (zwlr_layer_shell_v1 *)Bind(
            registry, name, &zwlr_layer_shell_v1_interface, version, WL_LAYER_SHELL_VERSION);
    else if (strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0 &&
             !globals.idleInhibit)
        globals.idleInhibit = (zwp_idle_inhibit_manager_v1 *)Bind(
            registry, name, &zwp_idle_inhibit_manager_v1_interface, version, 1);
    else if (strcmp(interface, zwp_relative_pointer_manager_v1_interface.name) == 0 &&
             !globals.relativePointer)
        globals.relativePointer = (zwp_relative_pointer_manager_v1 *)Bind(
            registry, name, &zwp_relative_pointer_manager_v1_interface, version, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0 && !globals.wmBase)
    {
        globals.wmBase = (xdg_wm_base *)Bind(registry, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(globals.wmBase, &WM_BASE_LISTENER, 0);
    }
}

static void DropGlobal(void *, wl_registry *, uint32_t) {}

static const wl_registry_listener REGISTRY_LISTENER = {TakeGlobal, DropGlobal};

static void Disconnect(void)
{
    if (globals.display)
        wl_display_disconnect(globals.display);
    memset(&globals, 0, sizeof globals);
}

int WlConnect(void)
{
    const char *name = getenv("WAYLAND_DISPLAY");
    if (!name || !*name)
        return 0;
    globals.display = wl_display_connect(0);
    if (!globals.display)
        return 0;
    globals.registry = wl_display_get_registry(globals.display);
    wl_registry_add_listener(globals.registry, &REGISTRY_LISTENER, 0);
    if (wl_display_roundtrip(globals.display) < 0 || !globals.compositor || !globals.layerShell)
    {
        Disconnect();
        return 0;
    }
    if (globals.seat)
        WlListenToSeat(globals.seat);
    // The seat's capabilities and the keyboard's keymap come with the next
    // round trip.
    wl_display_roundtrip(globals.display);
    return 1;
}

const LinuxWaylandGlobals *WlGlobal(void)
{
    return &globals;
}

int WlDisplayLost(void)
{
    return connectionLost;
}

// ============================================================================
// Events
// ============================================================================

static int NoteLost(void)
{
    connectionLost = 1;
    globals.display = 0; // the connection stays allocated: proxies still point into it
    return 0;
}

static int FlushDisplay(wl_display *display)
{
    while (wl_display_flush(display) < 0)
    {
        if (errno != EAGAIN)
            return 0;
        struct pollfd out = {wl_display_get_fd(display), POLLOUT, 0};
        if (poll(&out, 1, -1) < 0 && errno != EINTR)
            return 0;
    }
    return 1;
}

int WlPump(int timeoutMs)
{
    wl_display *display = globals.display;
    if (!display)
        return 0;
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0)
            return NoteLost();
    if (!FlushDisplay(display))
    {
        wl_display_cancel_read(display);
        return NoteLost();
    }
    struct pollfd in = {wl_display_get_fd(display), POLLIN, 0};
    int ready = poll(&in, 1, timeoutMs);
    if (ready > 0 && (in.revents & (POLLERR | POLLHUP)) && !(in.revents & POLLIN))
    {
        wl_display_cancel_read(display);
        return NoteLost();
    }
    if (ready > 0 ? wl_display_read_events(display) < 0 : (wl_display_cancel_read(display), 0))
        return NoteLost();
    if (wl_display_dispatch_pending(display) < 0)
        return NoteLost();
    return 1;
}

int WlRoundTrip(void)
{
    if (!globals.display)
        return 0;
    if (wl_display_roundtrip(globals.display) < 0)
        return NoteLost();
    return 1;
}
