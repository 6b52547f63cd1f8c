// The connection and the registry. The globals are bound once, at the
// choice of window system; a global that leaves later is not followed (the
// layer has one seat and no output of its own).
//
// No wait on the compositor is without end: the start gives it
// CONNECT_WAIT_MS to answer, every later wait has its caller's bound. A
// compositor that stops reading fills the socket; what the layer writes then
// stays in libwayland's buffer until the compositor reads again, or until the
// buffer is full and libwayland ends the connection, which ends the run as a
// compositor that went away does.
#include "platform/linux/wayland/wl_display.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/shared/linux_start_failure.h"
#include "platform/linux/wayland/wl_diagnostics.h"
#include "platform/linux/wayland/wl_keys.h"
#include "platform/linux/wayland/wl_outputs.h"
#include "platform/linux/wayland/wl_seat.h"

#include "idle-inhibit-unstable-v1-client-protocol.h"
#include "relative-pointer-unstable-v1-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <errno.h>
#include <poll.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

enum
{
    // A compositor that has not answered the registry by then is taken as
    // none: the layer speaks X11 instead.
    CONNECT_WAIT_MS = 5000
};

static LinuxWaylandGlobals globals;
static int connectionLost;
static int offeredLayerShell; // the layer shell's version offered; 0: none
// The peer of the socket the fault "CompositorStopsReading" puts in the
// connection's place: it never reads, so the socket stays full.
static int stalledPeer = -1;

// ---- The registry -----------------------------------------------------------

static void *Bind(wl_registry *registry, uint32_t name, const wl_interface *interface,
                  uint32_t offered, uint32_t wanted)
{
    // Binding above the offered version is a protocol error, so the lower of the two is taken: a
    // seat offered at 3 is bound at 3, one offered at 9 is bound at 5.
    return wl_registry_bind(registry, name, interface, offered < wanted ? offered : wanted);
}

static void PingWmBase(void *, xdg_wm_base *wmBase, uint32_t serial)
{
    xdg_wm_base_pong(wmBase, serial);
}

static const xdg_wm_base_listener WM_BASE_LISTENER = {PingWmBase};

static void TakeShell(wl_registry *registry, uint32_t name, const char *interface, uint32_t version)
{
    if (strcmp(interface, zwlr_layer_shell_v1_interface.name) == 0 && !globals.layerShell)
    {
        offeredLayerShell = (int)version;
        if (version >= WL_LAYER_SHELL_VERSION)
            globals.layerShell = (zwlr_layer_shell_v1 *)Bind(
                registry, name, &zwlr_layer_shell_v1_interface, version, WL_LAYER_SHELL_VERSION);
    }
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0 && !globals.wmBase)
    {
        globals.wmBase = (xdg_wm_base *)Bind(registry, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(globals.wmBase, &WM_BASE_LISTENER, 0);
    }
    else if (strcmp(interface, zxdg_output_manager_v1_interface.name) == 0 &&
             !globals.outputManager)
        globals.outputManager = (zxdg_output_manager_v1 *)Bind(
            registry, name, &zxdg_output_manager_v1_interface, version, 1);
}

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
    else if (strcmp(interface, wl_output_interface.name) == 0)
        WlTakeOutput(registry, name, version);
    else if (strcmp(interface, zwp_idle_inhibit_manager_v1_interface.name) == 0 &&
             !globals.idleInhibit)
        globals.idleInhibit = (zwp_idle_inhibit_manager_v1 *)Bind(
            registry, name, &zwp_idle_inhibit_manager_v1_interface, version, 1);
    else if (strcmp(interface, zwp_relative_pointer_manager_v1_interface.name) == 0 &&
             !globals.relativePointer)
        globals.relativePointer = (zwp_relative_pointer_manager_v1 *)Bind(
            registry, name, &zwp_relative_pointer_manager_v1_interface, version, 1);
    else
        TakeShell(registry, name, interface, version);
}

// The listener needs a function in this slot, since libwayland aborts on an event whose handler is
// null.
static void DropGlobal(void *, wl_registry *, uint32_t) {}

static const wl_registry_listener REGISTRY_LISTENER = {TakeGlobal, DropGlobal};

// Every proxy goes before the connection: a proxy left behind is memory
// the process never gets back.
static void Disconnect(void)
{
    if (globals.compositor)
        wl_compositor_destroy(globals.compositor);
    if (globals.seat)
        wl_seat_destroy(globals.seat);
    if (globals.shm)
        wl_shm_destroy(globals.shm);
    if (globals.layerShell)
        zwlr_layer_shell_v1_destroy(globals.layerShell);
    if (globals.idleInhibit)
        zwp_idle_inhibit_manager_v1_destroy(globals.idleInhibit);
    if (globals.wmBase)
        xdg_wm_base_destroy(globals.wmBase);
    if (globals.relativePointer)
        zwp_relative_pointer_manager_v1_destroy(globals.relativePointer);
    WlReleaseOutputs();
    if (globals.outputManager)
        zxdg_output_manager_v1_destroy(globals.outputManager);
    if (globals.registry)
        wl_registry_destroy(globals.registry);
    if (globals.display)
        wl_display_disconnect(globals.display);
    memset(&globals, 0, sizeof globals);
}

// ---- Bounded waits ----------------------------------------------------------

static int Elapsed(DWORD start)
{
    return (int)(GetTickCount() - start);
}

// Sends what libwayland holds: 1 once all of it went, 0 when the compositor
// has not taken it within timeoutMs, -1 when the connection has ended (an
// error of libwayland's own included: it then fails every flush with the
// errno of its error, EAGAIN after an overflow, for ever).
static int FlushWithin(wl_display *display, int timeoutMs)
{
    DWORD start = GetTickCount();
    for (;;)
    {
        if (wl_display_flush(display) >= 0)
            return 1;
        if (errno != EAGAIN || wl_display_get_error(display))
            return -1;
        int left = timeoutMs - Elapsed(start);
        if (left <= 0)
            return 0;
        struct pollfd out = {wl_display_get_fd(display), POLLOUT, 0};
        if (poll(&out, 1, left) < 0 && errno != EINTR)
            return -1;
    }
}

// Reads and handles what came, waiting up to timeoutMs for something to
// come; sends what is buffered as far as the socket takes it. 0 once the
// connection has ended.
static int PumpDisplay(wl_display *display, int timeoutMs)
{
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0)
            return 0;
    int flushed = FlushWithin(display, 0);
    if (flushed < 0)
    {
        wl_display_cancel_read(display);
        return 0;
    }
    // While the socket is full the compositor's reading is awaited too.
    struct pollfd fd = {wl_display_get_fd(display), (short)(POLLIN | (flushed ? 0 : POLLOUT)), 0};
    int ready = poll(&fd, 1, timeoutMs);
    if (ready > 0 && (fd.revents & (POLLERR | POLLHUP)) && !(fd.revents & POLLIN))
    {
        wl_display_cancel_read(display);
        return 0;
    }
    if (ready > 0 && (fd.revents & POLLIN))
    {
        if (wl_display_read_events(display) < 0)
            return 0;
    }
    else
        wl_display_cancel_read(display);
    if (ready > 0 && (fd.revents & POLLOUT) && FlushWithin(display, 0) < 0)
        return 0;
    return wl_display_dispatch_pending(display) >= 0;
}

static void SyncDone(void *data, wl_callback *callback, uint32_t)
{
    *(int *)data = 1;
    wl_callback_destroy(callback);
}

static const wl_callback_listener SYNC_LISTENER = {SyncDone};

// A round trip of at most timeoutMs: 1 when the compositor answered, 0 when
// it did not in time, -1 when the connection has ended.
static int RoundTripWithin(wl_display *display, int timeoutMs)
{
    int done = 0;
    wl_callback *sync = wl_display_sync(display);
    if (!sync)
        return -1;
    wl_callback_add_listener(sync, &SYNC_LISTENER, &done);
    DWORD start = GetTickCount();
    while (!done && Elapsed(start) < timeoutMs)
        if (!PumpDisplay(display, timeoutMs - Elapsed(start)))
            return -1;
    if (!done)
        wl_callback_destroy(sync);
    return done;
}

// ---- The connection ---------------------------------------------------------

// What is missing, for the start-failure line should X11 fail as well.
static void NoteRefusal(const char *name)
{
    if (!globals.compositor)
        LinuxNoteWaylandRefused("compositor \"%s\" has no wl_compositor of version 4 or later",
                                name);
    else if (offeredLayerShell)
        LinuxNoteWaylandRefused("compositor \"%s\" offers the layer shell (zwlr_layer_shell_v1) "
                                "at version %d only, %d or later is needed",
                                name, offeredLayerShell, WL_LAYER_SHELL_VERSION);
    else
        LinuxNoteWaylandRefused("compositor \"%s\" has no layer shell (zwlr_layer_shell_v1)", name);
}

// The registry within CONNECT_WAIT_MS; 0 (and the reason noted) otherwise.
static int TakeGlobals(const char *name)
{
    globals.registry = wl_display_get_registry(globals.display);
    wl_registry_add_listener(globals.registry, &REGISTRY_LISTENER, 0);
    int answered = RoundTripWithin(globals.display, CONNECT_WAIT_MS);
    WlDiagnoseFailure(answered == 0, "WlConnect", "compositor \"%s\" did not answer within %d ms",
                      name, CONNECT_WAIT_MS);
    WlDiagnoseFailure(answered < 0, "WlConnect", "the connection to \"%s\" ended (error %d)", name,
                      wl_display_get_error(globals.display));
    if (answered == 0)
        LinuxNoteWaylandRefused("compositor \"%s\" did not answer within %d s", name,
                                CONNECT_WAIT_MS / 1000);
    else if (answered < 0)
        LinuxNoteWaylandRefused("the connection to compositor \"%s\" ended at once", name);
    else if (!globals.compositor || !globals.layerShell)
        NoteRefusal(name);
    WlDiagnoseFailure(answered > 0 && (!globals.compositor || !globals.layerShell), "WlConnect",
                      "%s", LinuxWaylandRefusal());
    return answered > 0 && globals.compositor && globals.layerShell;
}

int WlConnect(void)
{
    const char *name = getenv("WAYLAND_DISPLAY");
    if (!name || !*name)
        return 0;
    globals.display = wl_display_connect(0);
    WlDiagnoseFailure(!globals.display, "wl_display_connect", "no compositor at \"%s\" (errno %d)",
                      name, errno);
    if (!globals.display)
    {
        LinuxNoteWaylandRefused("cannot connect to compositor \"%s\"", name);
        return 0;
    }
    if (!TakeGlobals(name))
    {
        Disconnect();
        return 0;
    }
    if (globals.seat)
        WlFollowSeat(globals.seat);
    WlFollowOutputLayout(globals.outputManager);
    // The seat's capabilities, the keyboard's keymap, the outputs' modes and
    // logical places come with the next round trip.
    if (RoundTripWithin(globals.display, CONNECT_WAIT_MS) < 0)
        connectionLost = 1;
    return 1;
}

const char *WlDisplayName(void)
{
    const char *name = getenv("WAYLAND_DISPLAY");
    return name ? name : "";
}

const LinuxWaylandGlobals *WlGlobal(void)
{
    return &globals;
}

int WlDisplayLost(void)
{
    return connectionLost;
}

// ---- Events -----------------------------------------------------------------

static int NoteLost(void)
{
    if (!connectionLost)
        WlDiagnoseFailure(1, "WlPump", "the connection to the compositor ended (error %d: %s)",
                          wl_display_get_error(globals.display),
                          strerror(wl_display_get_error(globals.display)));
    connectionLost = 1;
    globals.display = 0; // the connection stays allocated: proxies still point into it
    return 0;
}

// A request the compositor must answer with a protocol error, after which
// it closes the connection: a pool of negative size.
static void ProvokeProtocolError(void)
{
    static int provoked;
    int fd = dup(0);
    if (provoked || !globals.shm || fd < 0)
        return;
    provoked = 1;
    wl_shm_pool_destroy(wl_shm_create_pool(globals.shm, fd, -1));
    close(fd);
}

// The faults that end the connection as a compositor would, for tests:
// "CompositorEndsConnection" closes it, "CompositorProtocolError" has the
// compositor end it for a protocol error, "CompositorStopsReading" leaves it
// on a socket that nobody reads, already full.
static void ApplyConnectionFaults(wl_display *display)
{
    int fd = wl_display_get_fd(display);
    if (PlatformFaultActive("CompositorEndsConnection"))
        shutdown(fd, SHUT_RDWR);
    if (PlatformFaultActive("CompositorProtocolError"))
        ProvokeProtocolError();
    if (!PlatformFaultActive("CompositorStopsReading") || stalledPeer >= 0)
        return;
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, pair) != 0)
        return;
    static const char FILL[4096] = {0};
    while (write(pair[0], FILL, sizeof FILL) > 0)
        continue;
    dup2(pair[0], fd);
    close(pair[0]);
    stalledPeer = pair[1];
}

int WlPump(int timeoutMs)
{
    wl_display *display = globals.display;
    if (!display)
        return 0;
    ApplyConnectionFaults(display);
    return PumpDisplay(display, timeoutMs) ? 1 : NoteLost();
}

int WlFlush(int timeoutMs)
{
    wl_display *display = globals.display;
    if (!display)
        return 0;
    int flushed = FlushWithin(display, timeoutMs);
    if (flushed < 0)
        NoteLost();
    return flushed > 0;
}

int WlRoundTrip(void)
{
    if (!globals.display)
        return 0;
    int answered = RoundTripWithin(globals.display, CONNECT_WAIT_MS);
    if (answered < 0)
        return NoteLost();
    return answered;
}
