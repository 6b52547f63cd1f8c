// qn-virtual-pointer: gives the Wayland seat a pointer device of its own and
// keeps it until killed. A headless compositor has no pointer device
// (WLR_LIBINPUT_NO_DEVICES=1), so its seat offers clients no pointer and
// `swaymsg seat seat0 cursor ...` reaches nobody; with this client running,
// those commands deliver enter, motion and button events as a mouse would.
//
// Prints "ready" on stdout once the compositor's seat offers a pointer, so
// a test waits for that line before it moves or clicks. Exit status 1 (with
// a message on stderr) when the display, the seat or the virtual pointer
// manager is missing, or the connection ends.
//
// sway's own cursor commands send no motion to a client while a button is
// held (the pointer is grabbed and the command only moves the cursor), so a
// drag is made through this device instead, one line on stdin a step:
//   move DX DY          relative motion, as a mouse moves
//   to X Y W H          absolute position X, Y of a W x H layout
//   press / release     the left button
//   key CODE            a key (evdev CODE) pressed and released; through
//                       KWin's fake input only (elsewhere wtype types)
// Each line is answered "done" once the compositor handled it (or "bad" for
// a line it does not know); the events then are on their way to the client
// under the cursor.
//
// KWin has no wlroots virtual pointer; where its fake input is offered
// (kwin_wayland with its permission checks off) the same commands go
// through that instead ("to" then takes X, Y as the desktop's own place).
#include "kde-fake-input-client-protocol.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <unistd.h>
#include <wayland-client.h>

struct VirtualPointerClient
{
    wl_display *display;
    wl_seat *seat;
    zwlr_virtual_pointer_manager_v1 *manager;
    zwlr_virtual_pointer_v1 *pointer;
    org_kde_kwin_fake_input *fake; // where there is no virtual pointer manager
    uint32_t capabilities;
    char line[256]; // a command being read from stdin
    size_t lineLength;
};

static void HandleGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t version)
{
    VirtualPointerClient *client = (VirtualPointerClient *)data;
    if (strcmp(interface, wl_seat_interface.name) == 0 && !client->seat)
        client->seat = (wl_seat *)wl_registry_bind(registry, name, &wl_seat_interface, 1);
    if (strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        client->manager = (zwlr_virtual_pointer_manager_v1 *)wl_registry_bind(
            registry, name, &zwlr_virtual_pointer_manager_v1_interface, version < 2 ? version : 2);
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        client->fake = (org_kde_kwin_fake_input *)wl_registry_bind(
            registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void HandleGlobalRemove(void *, wl_registry *, uint32_t) {}

static const wl_registry_listener REGISTRY_LISTENER = {HandleGlobal, HandleGlobalRemove};

static void HandleCapabilities(void *data, wl_seat *, uint32_t capabilities)
{
    ((VirtualPointerClient *)data)->capabilities = capabilities;
}

static void HandleSeatName(void *, wl_seat *, const char *) {}

static const wl_seat_listener SEAT_LISTENER = {HandleCapabilities, HandleSeatName};

static int Fail(const char *what)
{
    fprintf(stderr, "qn-virtual-pointer: %s\n", what);
    return 1;
}

static uint32_t NowMs(void)
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

static void HandleDone(void *, wl_callback *callback, uint32_t)
{
    wl_callback_destroy(callback);
    printf("done\n");
    fflush(stdout);
}

static const wl_callback_listener DONE_LISTENER = {HandleDone};

static int SendCommand(zwlr_virtual_pointer_v1 *pointer, const char *line)
{
    double dx, dy;
    unsigned x, y, width, height;
    if (sscanf(line, "move %lf %lf", &dx, &dy) == 2)
        zwlr_virtual_pointer_v1_motion(pointer, NowMs(), wl_fixed_from_double(dx),
                                       wl_fixed_from_double(dy));
    else if (sscanf(line, "to %u %u %u %u", &x, &y, &width, &height) == 4)
        zwlr_virtual_pointer_v1_motion_absolute(pointer, NowMs(), x, y, width, height);
    else if (strcmp(line, "press") == 0)
        zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    else if (strcmp(line, "release") == 0)
        zwlr_virtual_pointer_v1_button(pointer, NowMs(), BTN_LEFT,
                                       WL_POINTER_BUTTON_STATE_RELEASED);
    else
        return 0;
    zwlr_virtual_pointer_v1_frame(pointer);
    return 1;
}

static int SendFakeCommand(org_kde_kwin_fake_input *fake, const char *line)
{
    double dx, dy;
    unsigned x, y, width, height;
    if (sscanf(line, "move %lf %lf", &dx, &dy) == 2)
        org_kde_kwin_fake_input_pointer_motion(fake, wl_fixed_from_double(dx),
                                               wl_fixed_from_double(dy));
    else if (sscanf(line, "to %u %u %u %u", &x, &y, &width, &height) == 4)
        org_kde_kwin_fake_input_pointer_motion_absolute(fake, wl_fixed_from_int((int)x),
                                                        wl_fixed_from_int((int)y));
    else if (strcmp(line, "press") == 0)
        org_kde_kwin_fake_input_button(fake, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
    else if (strcmp(line, "release") == 0)
        org_kde_kwin_fake_input_button(fake, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
    else if (sscanf(line, "key %u", &x) == 1)
    {
        org_kde_kwin_fake_input_keyboard_key(fake, x, WL_KEYBOARD_KEY_STATE_PRESSED);
        org_kde_kwin_fake_input_keyboard_key(fake, x, WL_KEYBOARD_KEY_STATE_RELEASED);
    }
    else
        return 0;
    return 1;
}

static void RunCommand(VirtualPointerClient *client)
{
    client->line[client->lineLength] = 0;
    client->lineLength = 0;
    int sent = client->pointer ? SendCommand(client->pointer, client->line)
                               : SendFakeCommand(client->fake, client->line);
    if (!sent)
    {
        printf("bad\n");
        fflush(stdout);
        return;
    }
    wl_callback_add_listener(wl_display_sync(client->display), &DONE_LISTENER, client);
}

// 0 once stdin ended (the device stays until the process is killed).
static int ReadCommands(VirtualPointerClient *client)
{
    char buffer[256];
    ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0)
        return 0;
    for (ssize_t i = 0; i < got; i++)
    {
        if (buffer[i] == '\n')
            RunCommand(client);
        else if (client->lineLength + 1 < sizeof client->line)
            client->line[client->lineLength++] = buffer[i];
    }
    return 1;
}

// Serves the connection and stdin's commands until the connection ends.
static void Serve(VirtualPointerClient *client)
{
    pollfd fds[2] = {{wl_display_get_fd(client->display), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    int count = 2;
    for (;;)
    {
        if (wl_display_dispatch_pending(client->display) < 0 ||
            wl_display_flush(client->display) < 0)
            return;
        if (poll(fds, count, -1) < 0)
            continue;
        if (fds[0].revents && wl_display_dispatch(client->display) < 0)
            return;
        if (count == 2 && fds[1].revents && !ReadCommands(client))
            count = 1;
    }
}

// File-level, so that what the connection holds stays reachable when the
// client ends on a lost connection (the leak checker then has nothing to say).
static VirtualPointerClient client;

int main()
{
    wl_display *display = wl_display_connect(0);
    if (!display)
        return Fail("cannot connect to the Wayland display");
    client.display = display;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &REGISTRY_LISTENER, &client);
    wl_display_roundtrip(display);
    if (!client.seat)
        return Fail("the compositor offers no seat");
    if (!client.manager && !client.fake)
        return Fail("the compositor offers no zwlr_virtual_pointer_manager_v1 and no fake input");
    wl_seat_add_listener(client.seat, &SEAT_LISTENER, &client);
    if (client.manager)
        client.pointer =
            zwlr_virtual_pointer_manager_v1_create_virtual_pointer(client.manager, client.seat);
    else
    {
        org_kde_kwin_fake_input_authenticate(client.fake, "qn-virtual-pointer",
                                             "the tests' pointer device");
        // KWin's fake device comes with the first event it gives.
        org_kde_kwin_fake_input_pointer_motion(client.fake, 0, 0);
    }

    // The seat announces the pointer once the compositor added the device.
    while (!(client.capabilities & WL_SEAT_CAPABILITY_POINTER))
        if (wl_display_dispatch(display) < 0)
            return Fail("the connection ended before the seat had a pointer");
    printf("ready\n");
    fflush(stdout);
    Serve(&client);
    return Fail("the connection ended");
}
