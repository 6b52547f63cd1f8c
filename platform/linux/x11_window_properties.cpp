// Window properties for the window manager: WM_NAME, _NET_WM_NAME,
// WM_CLASS, WM_PROTOCOLS, WM_HINTS, WM_NORMAL_HINTS and _MOTIF_WM_HINTS.
#include "platform/linux/x11_window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <stdlib.h>
#include <string.h>

// ============================================================================
// Text
// ============================================================================

// Latin-1 bytes as UTF-8: at most two bytes for each. Caller frees.
static char *AnsiToUtf8(const char *text, int *length)
{
    size_t size = strlen(text);
    char *utf8 = (char *)malloc(size * 2 + 1);
    if (!utf8)
        return 0;
    char *out = utf8;
    for (const unsigned char *in = (const unsigned char *)text; *in; in++)
    {
        if (*in < 0x80)
            *out++ = (char)*in;
        else
        {
            *out++ = (char)(0xC0 | (*in >> 6));
            *out++ = (char)(0x80 | (*in & 0x3F));
        }
    }
    *out = 0;
    *length = (int)(out - utf8);
    return utf8;
}

int X11SetTextProperty(LinuxWindow *window, const char *propertyName, LPCSTR text)
{
    int length = 0;
    char *utf8 = AnsiToUtf8(text ? text : "", &length);
    if (!utf8)
        return 0;
    Atom property = XInternAtom(window->display, propertyName, False);
    Atom utf8String = XInternAtom(window->display, "UTF8_STRING", False);
    XChangeProperty(window->display, window->xid, property, utf8String, 8, PropModeReplace,
                    (const unsigned char *)utf8, length);
    free(utf8);
    return 1;
}

static void SetTitle(LinuxWindow *window, LPCSTR title)
{
    // WM_NAME is a STRING, which is Latin-1 as the title already is.
    XStoreName(window->display, window->xid, title ? title : "");
    X11SetTextProperty(window, "_NET_WM_NAME", title);
}

static void SetClassHint(LinuxWindow *window, LPCSTR className)
{
    XClassHint hint;
    hint.res_name = (char *)className;
    hint.res_class = (char *)className;
    XSetClassHint(window->display, window->xid, &hint);
}

// ============================================================================
// Window-manager hints
// ============================================================================

static void SetProtocols(LinuxWindow *window)
{
    // The close box then asks the program instead of killing the client.
    Atom deleteWindow = XInternAtom(window->display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(window->display, window->xid, &deleteWindow, 1);
}

static void SetInputHints(LinuxWindow *window)
{
    XWMHints hints;
    memset(&hints, 0, sizeof hints);
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(window->display, window->xid, &hints);
}

void X11SetPlacementHints(LinuxWindow *window)
{
    XSizeHints hints;
    memset(&hints, 0, sizeof hints);
    hints.flags = USPosition | PPosition | PSize;
    hints.x = window->x;
    hints.y = window->y;
    hints.width = window->width;
    hints.height = window->height;
    XSetWMNormalHints(window->display, window->xid, &hints);
}

enum
{
    MOTIF_HINTS_DECORATIONS = 1 << 1,
    MOTIF_HINTS_ITEMS = 5
};

// A Win32 window has a frame only when its style asks for a caption, a
// border or a sizing frame; WS_POPUP alone has none.
static int WantsFrame(DWORD style)
{
    return (style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME)) != 0;
}

static void SetFrameHint(LinuxWindow *window)
{
    if (WantsFrame(window->style))
        return;
    // flags, functions, decorations, input mode, status: no decorations.
    long hints[MOTIF_HINTS_ITEMS] = {MOTIF_HINTS_DECORATIONS, 0, 0, 0, 0};
    Atom motifHints = XInternAtom(window->display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(window->display, window->xid, motifHints, motifHints, 32, PropModeReplace,
                    (const unsigned char *)hints, MOTIF_HINTS_ITEMS);
}

static void SetWindowType(LinuxWindow *window)
{
    // A normal window keeps its taskbar entry (WS_EX_APPWINDOW); the layer
    // never asks for _NET_WM_STATE_SKIP_TASKBAR.
    Atom type = XInternAtom(window->display, "_NET_WM_WINDOW_TYPE", False);
    Atom normal = XInternAtom(window->display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(window->display, window->xid, type, XA_ATOM, 32, PropModeReplace,
                    (const unsigned char *)&normal, 1);
}

void X11AddWindowState(LinuxWindow *window, const char *stateName)
{
    Atom states = XInternAtom(window->display, "_NET_WM_STATE", False);
    Atom state = XInternAtom(window->display, stateName, False);
    XChangeProperty(window->display, window->xid, states, XA_ATOM, 32, PropModeAppend,
                    (const unsigned char *)&state, 1);
}

void X11SetTopLevelProperties(LinuxWindow *window, LPCSTR title, LPCSTR className)
{
    SetTitle(window, title);
    SetClassHint(window, className);
    SetProtocols(window);
    SetInputHints(window);
    X11SetPlacementHints(window);
    SetFrameHint(window);
    SetWindowType(window);
    if (window->exStyle & WS_EX_TOPMOST)
        X11AddWindowState(window, "_NET_WM_STATE_ABOVE");
}
