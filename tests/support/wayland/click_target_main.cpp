// qn-click-target: a plain Wayland window, painted one solid colour, that
// reports every pointer button on stdout, so that a test tells whether a
// click went through a window above to the client beneath, and where.
//
// Usage: qn-click-target [RRGGBB]   (the colour; default c08020)
// An xdg_toplevel that asks to be maximized and to draw its own decoration
// (none): a tiling compositor gives it the whole output anyway, a stacking
// one (labwc) then gives it the whole output at (0, 0) too, with no title bar
// of its own above. Lines on stdout, each flushed at once:
//   ready WIDTH HEIGHT        the painted window is on the screen in the size
//                             the compositor gave it (a frame of that size was
//                             shown) and the compositor made this
//                             client's pointer (so the seat needs a pointer
//                             device: qn-virtual-pointer)
//   enter X Y / leave         the pointer came onto or left the window (over
//                             it the pointer has no image)
//   press BUTTON X Y          a button went down (BUTTON: evdev code, 272 the
//   release BUTTON X Y        left), at surface position X, Y
//   key KEY                   a key went down while the window had the
//                             keyboard (KEY: evdev code), so a test tells
//                             which program the compositor gave the keys
// Exit status 0 when the compositor closes the window, 1 on a failure.
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

enum
{
    DEFAULT_WIDTH = 640,
    DEFAULT_HEIGHT = 480
};

struct ClickTarget
{
    wl_display *display;
    wl_compositor *compositor;
    wl_shm *shm;
    xdg_wm_base *shell;
    zxdg_decoration_manager_v1 *decorations; // null where the compositor has none
    wl_seat *seat;
    wl_pointer *pointer;
    wl_keyboard *keyboard;
    wl_surface *surface;
    wl_buffer *buffer;
    uint32_t colour;
    int width, height;         // of the buffer on the surface
    int wantWidth, wantHeight; // of the last configure
    int x, y;                  // the pointer's surface position
    int sized;                 // the buffer on the surface has the compositor's size
    int shown;
    int pointerMade;
    int closed;
};

static void Report(const char *format, int a, int b, int c)
{
    printf(format, a, b, c);
    fflush(stdout);
}

// ---- The picture ------------------------------------------------------------

static wl_buffer *SolidBuffer(wl_shm *shm, int width, int height, uint32_t colour)
{
    int stride = width * 4;
    int size = stride * height;
    int fd = memfd_create("qn-click-target", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, size) < 0)
        return 0;
    uint32_t *pixels = (uint32_t *)mmap(0, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (pixels == MAP_FAILED)
    {
        close(fd);
        return 0;
    }
    for (int i = 0; i < width * height; i++)
        pixels[i] = 0xFF000000u | colour;
    munmap(pixels, size);
    wl_shm_pool *pool = wl_shm_create_pool(shm, fd, size);
    wl_buffer *buffer =
        wl_shm_pool_create_buffer(pool, 0, width, height, stride, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    return buffer;
}

static void ReportReady(ClickTarget *target)
{
    if (target->shown && target->pointerMade)
        Report("ready %d %d\n", target->width, target->height, 0);
}

static void HandleFrameDone(void *data, wl_callback *callback, uint32_t)
{
    ClickTarget *target = (ClickTarget *)data;
    wl_callback_destroy(callback);
    if (target->shown || !target->sized)
        return;
    target->shown = 1;
    ReportReady(target);
}

static const wl_callback_listener FRAME_LISTENER = {HandleFrameDone};

static int Paint(ClickTarget *target)
{
    int width = target->wantWidth > 0 ? target->wantWidth : DEFAULT_WIDTH;
    int height = target->wantHeight > 0 ? target->wantHeight : DEFAULT_HEIGHT;
    if (target->buffer && width == target->width && height == target->height)
    {
        wl_surface_commit(target->surface);
        return 1;
    }
    wl_buffer *buffer = SolidBuffer(target->shm, width, height, target->colour);
    if (!buffer)
        return 0;
    if (target->buffer)
        wl_buffer_destroy(target->buffer);
    target->buffer = buffer;
    target->width = width;
    target->height = height;
    target->sized = target->wantWidth > 0 && target->wantHeight > 0;
    wl_surface_attach(target->surface, buffer, 0, 0);
    wl_surface_damage(target->surface, 0, 0, width, height);
    wl_callback_add_listener(wl_surface_frame(target->surface), &FRAME_LISTENER, target);
    wl_surface_commit(target->surface);
    return 1;
}

// ---- The window -------------------------------------------------------------

static void HandleSurfaceConfigure(void *data, xdg_surface *surface, uint32_t serial)
{
    ClickTarget *target = (ClickTarget *)data;
    xdg_surface_ack_configure(surface, serial);
    if (!Paint(target))
        target->closed = -1;
}

static const xdg_surface_listener SURFACE_LISTENER = {HandleSurfaceConfigure};

static void HandleToplevelConfigure(void *data, xdg_toplevel *, int32_t width, int32_t height,
                                    wl_array *)
{
    ClickTarget *target = (ClickTarget *)data;
    target->wantWidth = width;
    target->wantHeight = height;
}

static void HandleToplevelClose(void *data, xdg_toplevel *)
{
    ((ClickTarget *)data)->closed = 1;
}

// xdg_wm_base is bound at version 1, so the later events never come.
static const xdg_toplevel_listener TOPLEVEL_LISTENER = {HandleToplevelConfigure,
                                                        HandleToplevelClose, 0, 0};

static void HandlePing(void *, xdg_wm_base *shell, uint32_t serial)
{
    xdg_wm_base_pong(shell, serial);
}

static const xdg_wm_base_listener SHELL_LISTENER = {HandlePing};

// ---- The pointer ------------------------------------------------------------

// Over the target the pointer shows no image: what a capture shows at the
// pointer there is never a cursor left from the window it came from.
static void HandleEnter(void *data, wl_pointer *pointer, uint32_t serial, wl_surface *,
                        wl_fixed_t x, wl_fixed_t y)
{
    wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    ClickTarget *target = (ClickTarget *)data;
    target->x = wl_fixed_to_int(x);
    target->y = wl_fixed_to_int(y);
    Report("enter %d %d\n", target->x, target->y, 0);
}

static void HandleLeave(void *, wl_pointer *, uint32_t, wl_surface *)
{
    Report("leave\n", 0, 0, 0);
}

static void HandleMotion(void *data, wl_pointer *, uint32_t, wl_fixed_t x, wl_fixed_t y)
{
    ClickTarget *target = (ClickTarget *)data;
    target->x = wl_fixed_to_int(x);
    target->y = wl_fixed_to_int(y);
}

static void HandleButton(void *data, wl_pointer *, uint32_t, uint32_t, uint32_t button,
                         uint32_t state)
{
    ClickTarget *target = (ClickTarget *)data;
    const char *format =
        state == WL_POINTER_BUTTON_STATE_PRESSED ? "press %d %d %d\n" : "release %d %d %d\n";
    Report(format, (int)button, target->x, target->y);
}

static void HandleAxis(void *, wl_pointer *, uint32_t, uint32_t, wl_fixed_t) {}

// wl_seat is bound at version 1, so the pointer's later events never come;
// filled by name, as libwayland adds members as the protocol grows.
static wl_pointer_listener TargetPointerListener()
{
    wl_pointer_listener listener = {};
    listener.enter = HandleEnter;
    listener.leave = HandleLeave;
    listener.motion = HandleMotion;
    listener.button = HandleButton;
    listener.axis = HandleAxis;
    return listener;
}

static const wl_pointer_listener POINTER_LISTENER = TargetPointerListener();

// Said once the compositor has the pointer: the sync's answer comes after
// it handled get_pointer.
static void HandlePointerMade(void *data, wl_callback *callback, uint32_t)
{
    ClickTarget *target = (ClickTarget *)data;
    wl_callback_destroy(callback);
    target->pointerMade = 1;
    ReportReady(target);
}

static const wl_callback_listener POINTER_MADE_LISTENER = {HandlePointerMade};

// ---- The keyboard -----------------------------------------------------------

static void HandleKeymap(void *, wl_keyboard *, uint32_t, int32_t fd, uint32_t)
{
    close(fd);
}

static void HandleKeyboardEnter(void *, wl_keyboard *, uint32_t, wl_surface *, wl_array *) {}
static void HandleKeyboardLeave(void *, wl_keyboard *, uint32_t, wl_surface *) {}

static void HandleKey(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t key, uint32_t state)
{
    if (state == WL_KEYBOARD_KEY_STATE_PRESSED)
        Report("key %d\n", (int)key, 0, 0);
}

static void HandleModifiers(void *, wl_keyboard *, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t)
{
}

static const wl_keyboard_listener KEYBOARD_LISTENER = {
    HandleKeymap, HandleKeyboardEnter, HandleKeyboardLeave, HandleKey, HandleModifiers, 0};

static void HandleCapabilities(void *data, wl_seat *seat, uint32_t capabilities)
{
    ClickTarget *target = (ClickTarget *)data;
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !target->keyboard)
    {
        target->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(target->keyboard, &KEYBOARD_LISTENER, target);
    }
    if (!(capabilities & WL_SEAT_CAPABILITY_POINTER) || target->pointer)
        return;
    target->pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(target->pointer, &POINTER_LISTENER, target);
    wl_callback_add_listener(wl_display_sync(target->display), &POINTER_MADE_LISTENER, target);
}

static void HandleSeatName(void *, wl_seat *, const char *) {}

static const wl_seat_listener SEAT_LISTENER = {HandleCapabilities, HandleSeatName};

// ---- Start-up ---------------------------------------------------------------

static void HandleGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t)
{
    ClickTarget *target = (ClickTarget *)data;
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        target->compositor =
            (wl_compositor *)wl_registry_bind(registry, name, &wl_compositor_interface, 4);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        target->shm = (wl_shm *)wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        target->shell = (xdg_wm_base *)wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    else if (strcmp(interface, zxdg_decoration_manager_v1_interface.name) == 0)
        target->decorations = (zxdg_decoration_manager_v1 *)wl_registry_bind(
            registry, name, &zxdg_decoration_manager_v1_interface, 1);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !target->seat)
        target->seat = (wl_seat *)wl_registry_bind(registry, name, &wl_seat_interface, 1);
}

static void HandleGlobalRemove(void *, wl_registry *, uint32_t) {}

static const wl_registry_listener REGISTRY_LISTENER = {HandleGlobal, HandleGlobalRemove};

static int Fail(const char *what)
{
    fprintf(stderr, "qn-click-target: %s\n", what);
    return 1;
}

static void OpenWindow(ClickTarget *target)
{
    target->surface = wl_compositor_create_surface(target->compositor);
    xdg_surface *surface = xdg_wm_base_get_xdg_surface(target->shell, target->surface);
    xdg_surface_add_listener(surface, &SURFACE_LISTENER, target);
    xdg_toplevel *toplevel = xdg_surface_get_toplevel(surface);
    xdg_toplevel_add_listener(toplevel, &TOPLEVEL_LISTENER, target);
    xdg_toplevel_set_title(toplevel, "qn-click-target");
    xdg_toplevel_set_app_id(toplevel, "qn-click-target");
    if (target->decorations)
        zxdg_toplevel_decoration_v1_set_mode(
            zxdg_decoration_manager_v1_get_toplevel_decoration(target->decorations, toplevel),
            ZXDG_TOPLEVEL_DECORATION_V1_MODE_CLIENT_SIDE);
    xdg_toplevel_set_maximized(toplevel);
    wl_surface_commit(target->surface);
}

// File-level, so that what the connection holds stays reachable when the
// client ends on a lost connection (the leak checker then has nothing to say).
static ClickTarget target;

int main(int argc, char **argv)
{
    target.colour = argc > 1 ? (uint32_t)strtoul(argv[1], 0, 16) & 0xFFFFFFu : 0xC08020u;
    wl_display *display = wl_display_connect(0);
    if (!display)
        return Fail("cannot connect to the Wayland display");
    target.display = display;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &REGISTRY_LISTENER, &target);
    wl_display_roundtrip(display);
    if (!target.compositor || !target.shm || !target.shell || !target.seat)
        return Fail("the compositor lacks wl_compositor, wl_shm, xdg_wm_base or wl_seat");
    xdg_wm_base_add_listener(target.shell, &SHELL_LISTENER, &target);
    wl_seat_add_listener(target.seat, &SEAT_LISTENER, &target);
    OpenWindow(&target);
    while (!target.closed)
        if (wl_display_dispatch(display) < 0)
            return Fail("the connection ended");
    return target.closed > 0 ? 0 : Fail("cannot make the window's buffer");
}
