// The arrow as an X cursor, made once for the layer's one connection.
#include "platform/linux/x11/x11_cursor.h"

#include "platform/linux/x11/x11_display.h"

#include <X11/cursorfont.h>

static Cursor arrow;

// Xlib takes the cursor font's arrow from the user's cursor theme
// (XCURSOR_THEME, or the Xcursor.theme resource) where libXcursor is
// installed, and draws the font's own glyph where it is not.
static Cursor Arrow(Display *display)
{
    if (!arrow)
        arrow = XCreateFontCursor(display, XC_left_ptr);
    return arrow;
}

int X11SetClassCursor(LinuxWindow *window, HCURSOR cursor)
{
    window->cursor = cursor;
    if (!cursor)
        return 1;
    Display *display = X11Part(window)->display;
    X11BeginTrap(display);
    Cursor shown = Arrow(display);
    if (shown)
        XDefineCursor(display, X11Part(window)->xid, shown);
    return !X11EndTrap(display) && shown;
}
