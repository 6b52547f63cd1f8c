// The box's own connection, surface and input. Everything happens in the
// caller's thread inside WlMessageBox: the loop waits on both connections,
// dispatches the box's events and runs the caller's pump.
#include "platform/linux/wayland/wl_message_box.h"

#include "platform/linux/shared/linux_win_user.h"
#include "platform/linux/shared/message_box_layout.h"
#include "platform/linux/wayland/wl_message_box_input.h"
#include "platform/linux/wayland/wl_message_box_record.h"
#include "platform/linux/wayland/wl_shm_buffer.h"

#include <fcntl.h>
#include <poll.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

// Lays out, paints and runs one modal box, with all its state in a record that the listeners get
// as their data pointer. The text is measured first, because the box's size sets the window, the
// buffer and the button's place. The connection then binds the globals and the window makes its
// first commit without a buffer; a configure event leads to painting and showing. The loop after
// that alternates between the caller's pump and the box's events until a flag in the record, the
// pump or an error ends it. Teardown copes with a set-up that stopped halfway.
enum
{
    FONT_PIXELS = 13,
    WAIT_SLICE_MS = 100
};

static const uint32_t FACE = 0xFFD4D4D4u;   // the box's grey
static const uint32_t INK = 0xFF000000u;    // text and the button's border
static const uint32_t SHADOW = 0xFF808080u; // the button's lower edge

// ---- Layout and drawing -----------------------------------------------------

static void ButtonRect(const LinuxMessageBox *box, int *x, int *y)
{
    *x = (box->width - BOX_BUTTON_WIDTH) / 2;
    *y = box->height - BOX_MARGIN - BOX_BUTTON_HEIGHT;
}

// The far edges are exclusive: x equal to left + BOX_BUTTON_WIDTH is already outside, just as the
// last painted column is one less. The box must have been measured, since the button's place comes
// from its size.
int WlInsideBoxButton(const LinuxMessageBox *box, int x, int y)
{
    int left, top;
    ButtonRect(box, &left, &top);
    return x >= left && y >= top && x < left + BOX_BUTTON_WIDTH && y < top + BOX_BUTTON_HEIGHT;
}

// Clips to the target pixel by pixel, so a rectangle partly or wholly outside it writes nothing
// out of bounds.
static void FillRect(LinuxBoxPixels *target, int x, int y, int width, int height, uint32_t colour)
{
    for (int row = y; row < y + height && row < target->height; row++)
        for (int column = x; column < x + width && column < target->width; column++)
            if (row >= 0 && column >= 0)
                target->pixels[(size_t)row * target->stride + column] = colour;
}

static void PaintButton(LinuxMessageBox *box, LinuxBoxPixels *target)
{
    int x, y;
    ButtonRect(box, &x, &y);
    FillRect(target, x, y, BOX_BUTTON_WIDTH, 1, INK);
    FillRect(target, x, y + BOX_BUTTON_HEIGHT - 1, BOX_BUTTON_WIDTH, 1, INK);
    FillRect(target, x, y, 1, BOX_BUTTON_HEIGHT, INK);
    FillRect(target, x + BOX_BUTTON_WIDTH - 1, y, 1, BOX_BUTTON_HEIGHT, INK);
    // One row above the bottom border and a pixel in from each side, so the shadow does not paint
    // over the border.
    FillRect(target, x + 1, y + BOX_BUTTON_HEIGHT - 2, BOX_BUTTON_WIDTH - 2, 1, SHADOW);
    int labelWidth = WlTextWidth(&box->font, "OK", 2);
    int top = y + (BOX_BUTTON_HEIGHT - box->font.lineHeight) / 2;
    WlDrawTextLine(&box->font, target, x + (BOX_BUTTON_WIDTH - labelWidth) / 2, top, "OK", 2, INK);
}

// Paints back to front: the face covers whatever the buffer held, then come the text and the
// button.
static void PaintBox(LinuxMessageBox *box, LinuxBoxPixels *target)
{
    FillRect(target, 0, 0, box->width, box->height, FACE);
    int top = BOX_MARGIN;
    int length;
    for (const char *line = box->text; line; top += box->font.lineHeight)
    {
        // Has to run before the drawing, as it also sets the length of the current line. The wrap
        // width must be the one MeasureBox uses, or the lines drawn would not match the height
        // reserved for them.
        const char *next = WlNextTextLine(&box->font, line, BOX_MAX_TEXT_WIDTH, &length);
        WlDrawTextLine(&box->font, target, BOX_MARGIN, top, line, length, INK);
        line = next;
    }
    PaintButton(box, target);
}

static void MeasureBox(LinuxMessageBox *box)
{
    int textWidth, lines;
    WlMeasureText(&box->font, box->text, BOX_MAX_TEXT_WIDTH, &textWidth, &lines);
    int width = textWidth + 2 * BOX_MARGIN;
    box->width = width > BOX_MIN_WIDTH ? width : BOX_MIN_WIDTH;
    // Adds up the rows from top to bottom. ButtonRect works back from the bottom edge instead,
    // which leaves BOX_TEXT_GAP between the last line and the button.
    box->height =
        BOX_MARGIN + lines * box->font.lineHeight + BOX_TEXT_GAP + BOX_BUTTON_HEIGHT + BOX_MARGIN;
}

// ---- The buffer -------------------------------------------------------------

// A wl_shm buffer with the box painted in it; 0 when memory or the pool
// cannot be had.
static wl_buffer *PaintedBuffer(LinuxMessageBox *box)
{
    WlShmBuffer made;
    if (!WlMakeShmBuffer(box->shm, "quorblenimbol-message-box", box->width, box->height,
                         WL_SHM_FORMAT_XRGB8888, &made))
        return 0;
    // The last member is the stride, counted in pixels and not bytes, because FillRect indexes
    // 32-bit pixels with it.
    LinuxBoxPixels target = {made.pixels, box->width, box->height, box->width};
    PaintBox(box, &target);
    WlUnmapShmBuffer(&made);
    return made.buffer;
}

// Runs on every configure. Only the first successful paint makes a buffer; later calls attach the
// same one, which still fits because the size never changes.
static void ShowBuffer(LinuxMessageBox *box)
{
    if (!box->buffer)
        box->buffer = PaintedBuffer(box);
    if (!box->buffer)
    {
        box->failed = 1;
        return;
    }
    wl_surface_attach(box->surface, box->buffer, 0, 0);
    wl_surface_damage(box->surface, 0, 0, box->width, box->height);
    wl_surface_commit(box->surface);
}

// ---- The window -------------------------------------------------------------

static void HandleSurfaceConfigure(void *data, xdg_surface *surface, uint32_t serial)
{
    // The acknowledgement must precede the commit in ShowBuffer, which is the commit that answers
    // this configure.
    xdg_surface_ack_configure(surface, serial);
    ShowBuffer((LinuxMessageBox *)data);
}

static const xdg_surface_listener SURFACE_LISTENER = {HandleSurfaceConfigure};

// The box keeps its own size whatever the compositor suggests: its text is
// laid out for it.
static void HandleToplevelConfigure(void *, xdg_toplevel *, int32_t, int32_t, wl_array *) {}

static void HandleToplevelClose(void *data, xdg_toplevel *)
{
    ((LinuxMessageBox *)data)->done = 1;
}

// xdg_wm_base is bound at version 1: the later events never come.
static const xdg_toplevel_listener TOPLEVEL_LISTENER = {HandleToplevelConfigure,
                                                        HandleToplevelClose, 0, 0};

static void OpenWindow(LinuxMessageBox *box, const char *caption)
{
    box->surface = wl_compositor_create_surface(box->compositor);
    box->xdgSurface = xdg_wm_base_get_xdg_surface(box->shell, box->surface);
    xdg_surface_add_listener(box->xdgSurface, &SURFACE_LISTENER, box);
    box->toplevel = xdg_surface_get_toplevel(box->xdgSurface);
    xdg_toplevel_add_listener(box->toplevel, &TOPLEVEL_LISTENER, box);
    xdg_toplevel_set_title(box->toplevel, caption);
    xdg_toplevel_set_app_id(box->toplevel, "quorblenimbol");
    // A fixed size makes it a dialog to tiling compositors: floating, centred.
    xdg_toplevel_set_min_size(box->toplevel, box->width, box->height);
    xdg_toplevel_set_max_size(box->toplevel, box->width, box->height);
    // xdg-shell wants a first commit with no buffer attached; the compositor answers it with the
    // configure that brings the box's contents.
    wl_surface_commit(box->surface);
}

// ---- The connection ---------------------------------------------------------

static void HandlePing(void *, xdg_wm_base *shell, uint32_t serial)
{
    // A compositor may take a client that leaves pings unanswered for hung.
    xdg_wm_base_pong(shell, serial);
}

static const xdg_wm_base_listener SHELL_LISTENER = {HandlePing};

static void HandleGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
                         uint32_t)
{
    LinuxMessageBox *box = (LinuxMessageBox *)data;
    if (strcmp(interface, wl_compositor_interface.name) == 0)
        box->compositor =
            (wl_compositor *)wl_registry_bind(registry, name, &wl_compositor_interface, 1);
    else if (strcmp(interface, wl_shm_interface.name) == 0)
        box->shm = (wl_shm *)wl_registry_bind(registry, name, &wl_shm_interface, 1);
    else if (strcmp(interface, xdg_wm_base_interface.name) == 0)
        box->shell = (xdg_wm_base *)wl_registry_bind(registry, name, &xdg_wm_base_interface, 1);
    else if (strcmp(interface, wl_seat_interface.name) == 0 && !box->seat)
        WlBindBoxSeat(box, registry, name);
}

static void HandleGlobalRemove(void *, wl_registry *, uint32_t) {}

static const wl_registry_listener REGISTRY_LISTENER = {HandleGlobal, HandleGlobalRemove};

// On failure whatever was already made stays in the record, for Disconnect to free.
static int Connect(LinuxMessageBox *box)
{
    box->display = wl_display_connect(0);
    if (!box->display)
        return 0;
    box->registry = wl_display_get_registry(box->display);
    wl_registry_add_listener(box->registry, &REGISTRY_LISTENER, box);
    // The roundtrip returns once the registry's initial globals have gone through HandleGlobal, so
    // a null here means the compositor does not offer that one. A missing seat is no failure.
    if (wl_display_roundtrip(box->display) < 0 || !box->compositor || !box->shm || !box->shell)
        return 0;
    xdg_wm_base_add_listener(box->shell, &SHELL_LISTENER, box);
    return 1;
}

static void Disconnect(LinuxMessageBox *box)
{
    WlReleaseBoxInput(box);
    if (box->buffer)
        wl_buffer_destroy(box->buffer);
    // The role objects go before their surface, toplevel first, as xdg-shell requires; the shell
    // itself may go only after them.
    if (box->toplevel)
        xdg_toplevel_destroy(box->toplevel);
    if (box->xdgSurface)
        xdg_surface_destroy(box->xdgSurface);
    if (box->surface)
        wl_surface_destroy(box->surface);
    // The compositor has taken the box away before the owner asks for the
    // keys again: else its own choice of where they go once the box has
    // gone comes after the owner's ask, and wins.
    if (box->display && box->surface)
        wl_display_roundtrip(box->display);
    if (box->shell)
        xdg_wm_base_destroy(box->shell);
    if (box->shm)
        wl_shm_destroy(box->shm);
    if (box->compositor)
        wl_compositor_destroy(box->compositor);
    if (box->registry)
        wl_registry_destroy(box->registry);
    if (box->display)
        wl_display_disconnect(box->display);
}

// ---- The modal loop ---------------------------------------------------------

// Runs until the box is done, the pump says stop or the box's connection
// ends.
static void RunBox(LinuxMessageBox *box, int mainFd, int (*pump)(void *), void *context)
{
    pollfd watched[2] = {{wl_display_get_fd(box->display), POLLIN, 0}, {mainFd, POLLIN, 0}};
    // With a negative mainFd only the first entry is watched.
    int count = mainFd >= 0 ? 2 : 1;
    while (!box->done && !box->failed)
    {
        if (pump && !pump(context))
            return;
        // Events already read into the queue would not wake poll, and unsent requests would get no
        // answer, so both are dealt with before waiting.
        if (wl_display_dispatch_pending(box->display) < 0 || wl_display_flush(box->display) < 0)
            return;
        // The dispatch may just have ended the box; without this test it would linger for up to
        // one wait slice.
        if (box->done || box->failed)
            return;
        // An interrupted wait leaves revents unusable, so the loop starts again with the pump.
        if (poll(watched, count, WAIT_SLICE_MS) < 0)
            continue;
        if (watched[0].revents && wl_display_dispatch(box->display) < 0)
            return;
    }
}

int WlMessageBox(const char *text, const char *caption, int mainFd, int (*pump)(void *),
                 void *context)
{
    LinuxMessageBox box;
    // Disconnect and the listeners take null to mean not made yet, so every member must start at
    // zero.
    memset(&box, 0, sizeof box);
    box.text = text ? text : "";
    if (!WlOpenBoxFont(&box.font, FONT_PIXELS))
        return 0;
    MeasureBox(&box);
    int shown = 0;
    if (Connect(&box))
    {
        OpenWindow(&box, caption ? caption : "Error");
        // Gives the compositor time to answer the first commit, so that a failure to get a buffer
        // can still be reported as not shown.
        shown = wl_display_roundtrip(box.display) >= 0 && !box.failed;
        if (shown)
            RunBox(&box, mainFd, pump, context);
    }
    // Also runs after a failed Connect, to free what that had made.
    Disconnect(&box);
    WlCloseBoxFont(&box.font);
    return shown ? IDOK : 0;
}
