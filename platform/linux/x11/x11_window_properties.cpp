// Window properties for the window manager: WM_NAME, _NET_WM_NAME,
// WM_CLASS, WM_PROTOCOLS, WM_HINTS, WM_NORMAL_HINTS, _MOTIF_WM_HINTS,
// _GTK_FRAME_EXTENTS, _NET_WM_PID and WM_CLIENT_MACHINE.
#include "platform/linux/x11/x11_window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// ---- Text -------------------------------------------------------------------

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
    Atom property = XInternAtom(X11Part(window)->display, propertyName, False);
    Atom utf8String = XInternAtom(X11Part(window)->display, "UTF8_STRING", False);
    XChangeProperty(X11Part(window)->display, X11Part(window)->xid, property, utf8String, 8,
                    PropModeReplace, (const unsigned char *)utf8, length);
    free(utf8);
    return 1;
}

static void SetTitle(LinuxWindow *window, LPCSTR title)
{
    // WM_NAME is a STRING, which is Latin-1 as the title already is.
    XStoreName(X11Part(window)->display, X11Part(window)->xid, title ? title : "");
    X11SetTextProperty(window, "_NET_WM_NAME", title);
}

// WM_CLASS as X programs give it: the instance is the program's name, the
// class the application's, that name with its first letter in capitals (a
// desktop file's StartupWMClass names either). The Win32 class name is the
// program's own business and stays inside the layer.
static void SetClassHint(LinuxWindow *window)
{
    char instance[X11_PROGRAM_NAME_SIZE], className[X11_PROGRAM_NAME_SIZE];
    X11ProgramClass(instance, className);
    XClassHint hint;
    hint.res_name = instance;
    hint.res_class = className;
    XSetClassHint(X11Part(window)->display, X11Part(window)->xid, &hint);
}

void X11ProgramClass(char instance[X11_PROGRAM_NAME_SIZE], char className[X11_PROGRAM_NAME_SIZE])
{
    const char *name = program_invocation_short_name;
    if (!name || !*name)
        name = "program";
    snprintf(instance, X11_PROGRAM_NAME_SIZE, "%s", name);
    snprintf(className, X11_PROGRAM_NAME_SIZE, "%s", name);
    if (className[0] >= 'a' && className[0] <= 'z')
        className[0] = (char)(className[0] - 'a' + 'A');
}

// Which process and machine the window belongs to: a window manager then
// offers to end a program that no longer answers.
static void SetProcessHints(LinuxWindow *window)
{
    long pid = (long)getpid();
    Atom wmPid = XInternAtom(X11Part(window)->display, "_NET_WM_PID", False);
    XChangeProperty(X11Part(window)->display, X11Part(window)->xid, wmPid, XA_CARDINAL, 32,
                    PropModeReplace, (const unsigned char *)&pid, 1);
    char host[256];
    if (gethostname(host, sizeof host) != 0)
        return;
    host[sizeof host - 1] = 0;
    XTextProperty machine;
    char *list[] = {host};
    if (!XStringListToTextProperty(list, 1, &machine))
        return;
    XSetWMClientMachine(X11Part(window)->display, X11Part(window)->xid, &machine);
    XFree(machine.value);
}

// ---- Window-manager hints ---------------------------------------------------

static void SetProtocols(LinuxWindow *window)
{
    // The close box then asks the program instead of killing the client.
    Atom deleteWindow = XInternAtom(X11Part(window)->display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(X11Part(window)->display, X11Part(window)->xid, &deleteWindow, 1);
}

static void SetInputHints(LinuxWindow *window)
{
    XWMHints hints;
    memset(&hints, 0, sizeof hints);
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(X11Part(window)->display, X11Part(window)->xid, &hints);
}

// Only a sizing frame (WS_THICKFRAME) lets the user change a window's size.
static int UserCanResize(DWORD style)
{
    return (style & WS_THICKFRAME) != 0;
}

void X11SetPlacementHints(LinuxWindow *window, int width, int height)
{
    XSizeHints hints;
    memset(&hints, 0, sizeof hints);
    hints.flags = USPosition | PPosition | PSize;
    hints.x = window->x;
    hints.y = window->y;
    hints.width = width;
    hints.height = height;
    if (!UserCanResize(window->style))
    {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = width;
        hints.min_height = hints.max_height = height;
    }
    XSetWMNormalHints(X11Part(window)->display, X11Part(window)->xid, &hints);
}

enum
{
    MOTIF_HINTS_FUNCTIONS = 1 << 0,
    MOTIF_HINTS_DECORATIONS = 1 << 1,
    MOTIF_FUNCTION_RESIZE = 1 << 1,
    MOTIF_FUNCTION_MOVE = 1 << 2,
    MOTIF_FUNCTION_MINIMIZE = 1 << 3,
    MOTIF_FUNCTION_MAXIMIZE = 1 << 4,
    MOTIF_FUNCTION_CLOSE = 1 << 5,
    MOTIF_HINTS_ITEMS = 5
};

// A Win32 window has a frame only when its style asks for a caption, a
// border or a sizing frame; WS_POPUP alone has none.
static int WantsFrame(DWORD style)
{
    return (style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME)) != 0;
}

// What the window manager may do to the window, as its styles allow on
// Windows: move and close it always; resize it with a sizing frame; maximise
// it with a maximise box; minimise it with a minimise box or a taskbar button.
static long MotifFunctions(DWORD style, DWORD exStyle)
{
    long functions = MOTIF_FUNCTION_MOVE | MOTIF_FUNCTION_CLOSE;
    if (UserCanResize(style))
        functions |= MOTIF_FUNCTION_RESIZE;
    if (style & WS_MAXIMIZEBOX)
        functions |= MOTIF_FUNCTION_MAXIMIZE;
    if ((style & WS_MINIMIZEBOX) || (exStyle & WS_EX_APPWINDOW))
        functions |= MOTIF_FUNCTION_MINIMIZE;
    return functions;
}

static void SetFrameHint(LinuxWindow *window)
{
    // flags, functions, decorations, input mode, status: the functions, and
    // no decorations unless the style asks for a frame.
    long flags = MOTIF_HINTS_FUNCTIONS;
    if (!WantsFrame(window->style))
        flags |= MOTIF_HINTS_DECORATIONS;
    long hints[MOTIF_HINTS_ITEMS] = {flags, MotifFunctions(window->style, window->exStyle), 0, 0,
                                     0};
    Atom motifHints = XInternAtom(X11Part(window)->display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(X11Part(window)->display, X11Part(window)->xid, motifHints, motifHints, 32,
                    PropModeReplace, (const unsigned char *)hints, MOTIF_HINTS_ITEMS);
}

// Windows draws no shadow of its own around a window without a frame (a
// class without CS_DROPSHADOW); a compositing manager may. A frame extent of
// nothing on every side says the window draws all of itself, shadow
// included: a compositing manager that reads it (mutter) then draws none,
// and every manager still places and stacks the window as before, its
// client area its whole rectangle.
static void SetOwnFrameExtents(LinuxWindow *window)
{
    if (WantsFrame(window->style))
        return;
    const long extents[4] = {0, 0, 0, 0}; // left, right, top, bottom
    Atom frameExtents = XInternAtom(X11Part(window)->display, "_GTK_FRAME_EXTENTS", False);
    XChangeProperty(X11Part(window)->display, X11Part(window)->xid, frameExtents, XA_CARDINAL, 32,
                    PropModeReplace, (const unsigned char *)extents, 4);
}

static void SetWindowType(LinuxWindow *window)
{
    // A normal window keeps its taskbar entry (WS_EX_APPWINDOW); the layer
    // never asks for _NET_WM_STATE_SKIP_TASKBAR.
    Atom type = XInternAtom(X11Part(window)->display, "_NET_WM_WINDOW_TYPE", False);
    Atom normal = XInternAtom(X11Part(window)->display, "_NET_WM_WINDOW_TYPE_NORMAL", False);
    XChangeProperty(X11Part(window)->display, X11Part(window)->xid, type, XA_ATOM, 32,
                    PropModeReplace, (const unsigned char *)&normal, 1);
}

void X11AddWindowState(LinuxWindow *window, const char *stateName)
{
    Atom states = XInternAtom(X11Part(window)->display, "_NET_WM_STATE", False);
    Atom state = XInternAtom(X11Part(window)->display, stateName, False);
    XChangeProperty(X11Part(window)->display, X11Part(window)->xid, states, XA_ATOM, 32,
                    PropModeAppend, (const unsigned char *)&state, 1);
}

void X11SetTopLevelProperties(LinuxWindow *window, LPCSTR title)
{
    SetTitle(window, title);
    SetClassHint(window);
    SetProcessHints(window);
    SetProtocols(window);
    SetInputHints(window);
    X11SetPlacementHints(window, window->width, window->height);
    SetFrameHint(window);
    SetOwnFrameExtents(window);
    SetWindowType(window);
    if (window->exStyle & WS_EX_TOPMOST)
        X11AddWindowState(window, "_NET_WM_STATE_ABOVE");
}

void X11AskWindowManager(LinuxWindow *window, const char *messageType, const long data[4])
{
    Display *display = X11Part(window)->display;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = X11Part(window)->xid;
    event.xclient.message_type = XInternAtom(display, messageType, False);
    event.xclient.format = 32;
    for (int i = 0; i < 4; i++)
        event.xclient.data.l[i] = data[i];
    XSendEvent(display, RootWindow(display, DefaultScreen(display)), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
}
