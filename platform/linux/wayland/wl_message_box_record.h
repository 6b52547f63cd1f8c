// The record of one open Wayland message box, shared by the box
// (wl_message_box.cpp) and its seat input (wl_message_box_input.cpp). It
// lives on WlMessageBox's stack for the box's life.
#pragma once
#include "platform/linux/wayland/wl_cursor.h"
#include "platform/linux/wayland/wl_message_box_text.h"

#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

struct LinuxMessageBox
{
    const char *text;
    LinuxBoxFont font;
    int width, height; // the box's surface, fixed by its text

    wl_display *display; // the box's own connection
    wl_registry *registry;
    wl_compositor *compositor;
    wl_shm *shm;
    xdg_wm_base *shell;
    wl_surface *surface;
    xdg_surface *xdgSurface;
    xdg_toplevel *toplevel;
    wl_buffer *buffer; // painted once, shown on every configure

    wl_seat *seat;
    wl_keyboard *keyboard;
    wl_pointer *pointer;
    WlArrowCursor arrow; // shown over the box, as over any window of Windows
    xkb_context *keys;
    xkb_keymap *keymap;
    xkb_state *keyState;
    int pointerX, pointerY; // surface position
    int buttonPressed;      // the left button went down over OK

    int done;   // dismissed
    int failed; // no buffer: the box cannot be shown
};

// Whether surface position (x, y) is on the OK button.
int WlInsideBoxButton(const LinuxMessageBox *box, int x, int y);
