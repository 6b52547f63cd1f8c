// Windows on X: CreateWindowExA, DestroyWindow, ShowWindow, the foreground
// and the focus, the window's own DC, and its place and size.
#include "platform/linux/x11/x11_window.h"
#include "platform/linux/x11/x11_entry_points.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gdi_region.h"
#include "platform/linux/shared/linux_pointer_update.h"
#include "platform/linux/x11/x11_cursor.h"
#include "platform/linux/x11/x11_device_context.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_icon.h"
#include "platform/linux/x11/x11_message_queue.h"
#include "platform/linux/x11/x11_imposed_size.h"
#include "platform/linux/shared/linux_window_class.h"
#include "platform/linux/x11/x11_window_properties.h"
#include "platform/linux/x11/x11_xwayland.h"
#include "platform/linux/x11/x11_diagnostics.h"

#include <GL/glx.h>
#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <stdlib.h>

static HWND foregroundWindow;
static HWND focusWindow;

// ---- The live windows -------------------------------------------------------

LinuxWindow *X11FindWindow(Window xid)
{
    for (LinuxWindow *window = LinuxFirstWindow(); window; window = window->next)
        if (X11Part(window)->xid == xid)
            return window;
    return 0;
}

// ---- The GL-capable visual --------------------------------------------------

// Windows can be given any pixel format once they exist; an X window's
// visual is fixed at creation. So every window gets a visual that has a
// double-buffered RGBA config with a 24-bit depth and a stencil buffer, as
// the program's pixel format asks, and the screen's own depth (a deeper ARGB
// visual would make the window see-through under a compositor). Under
// XWayland the program's top-level windows want exactly that: a depth-32
// visual with 8 alpha bits, whose alpha the layer keeps to the region.
static const int GL_VISUAL_ATTRIBUTES[] = {GLX_X_RENDERABLE,
                                           True,
                                           GLX_DRAWABLE_TYPE,
                                           GLX_WINDOW_BIT,
                                           GLX_RENDER_TYPE,
                                           GLX_RGBA_BIT,
                                           GLX_DOUBLEBUFFER,
                                           True,
                                           GLX_RED_SIZE,
                                           1,
                                           GLX_GREEN_SIZE,
                                           1,
                                           GLX_BLUE_SIZE,
                                           1,
                                           GLX_DEPTH_SIZE,
                                           24,
                                           GLX_STENCIL_SIZE,
                                           8,
                                           None};

static int FindGLVisual(Display *display, int seeThrough, XVisualInfo *chosen)
{
    int screen = DefaultScreen(display);
    int errorBase, eventBase;
    if (!glXQueryExtension(display, &errorBase, &eventBase))
        return 0;
    int count = 0;
    GLXFBConfig *configs = glXChooseFBConfig(display, screen, GL_VISUAL_ATTRIBUTES, &count);
    int found = 0;
    for (int i = 0; i < count && !found; i++)
    {
        XVisualInfo *info = glXGetVisualFromFBConfig(display, configs[i]);
        int depth = seeThrough ? 32 : DefaultDepth(display, screen);
        int alpha = 0;
        glXGetFBConfigAttrib(display, configs[i], GLX_ALPHA_SIZE, &alpha);
        if (info && info->depth == depth && (!seeThrough || alpha == 8))
        {
            *chosen = *info;
            found = 1;
        }
        if (info)
            XFree(info);
    }
    if (configs)
        XFree(configs);
    return found;
}

// A window that asks to be see-through stays so only if such a visual exists.
static void ChooseVisual(Display *display, int *seeThrough, Visual **visual, int *depth)
{
    XVisualInfo info;
    if (*seeThrough && !FindGLVisual(display, 1, &info))
        *seeThrough = 0;
    if (*seeThrough || FindGLVisual(display, 0, &info))
    {
        *visual = info.visual;
        *depth = info.depth;
        return;
    }
    // Without GLX the window still works; only a pixel format cannot be set.
    *visual = DefaultVisual(display, DefaultScreen(display));
    *depth = DefaultDepth(display, DefaultScreen(display));
}

// ---- Creation ---------------------------------------------------------------

static const long WINDOW_EVENTS = KeyPressMask | KeyReleaseMask | ButtonPressMask |
                                  ButtonReleaseMask | PointerMotionMask | ExposureMask |
                                  StructureNotifyMask | FocusChangeMask | PropertyChangeMask;

static void AskDetectableAutoRepeat(Display *display)
{
    // The server then sends a held key's repeats as presses only, as
    // Windows does; the key layer also folds the release/press pairs of
    // servers that cannot.
    static Display *asked;
    if (asked == display)
        return;
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display, True, &supported);
    asked = display;
}

static Window MakeXWindow(LinuxWindow *window, Window parentXid)
{
    Display *display = X11Part(window)->display;
    Visual *visual;
    int depth;
    ChooseVisual(display, &X11Part(window)->seeThrough, &visual, &depth);

    // No background: the classes here have no background brush, and a
    // Win32 window without one is never erased. An X background would be
    // painted by the server wherever the window is exposed, a new shape
    // included, and show until the next picture arrives. The layer's own
    // windows that paint themselves (message boxes) set their colour.
    XSetWindowAttributes attributes;
    unsigned long mask = CWBorderPixel | CWBackPixmap | CWEventMask;
    attributes.border_pixel = 0;
    attributes.background_pixmap = None;
    attributes.event_mask = WINDOW_EVENTS;
    if (X11Part(window)->seeThrough)
    {
        // Transparent until the first frame (the server would otherwise fill
        // a new ARGB window with the opaque root beneath: a black box).
        attributes.background_pixel = 0;
        mask |= CWBackPixel;
    }
    if (visual != DefaultVisual(display, DefaultScreen(display)))
    {
        X11Part(window)->colormap = XCreateColormap(
            display, RootWindow(display, DefaultScreen(display)), visual, AllocNone);
        attributes.colormap = X11Part(window)->colormap;
        mask |= CWColormap;
    }
    return XCreateWindow(display, parentXid, window->x, window->y, (unsigned)window->width,
                         (unsigned)window->height, 0, depth, InputOutput, visual, mask,
                         &attributes);
}

static void FreeXWindow(LinuxWindow *window)
{
    X11BeginTrap(X11Part(window)->display);
    if (X11Part(window)->xid)
        XDestroyWindow(X11Part(window)->display, X11Part(window)->xid);
    if (X11Part(window)->colormap)
        XFreeColormap(X11Part(window)->display, X11Part(window)->colormap);
    X11EndTrap(X11Part(window)->display);
}

static void FreeWindowRecord(LinuxWindow *window)
{
    free(window->systemPart);
    free(window);
}

static LinuxWindow *NewWindowRecord(Display *display, DWORD exStyle, DWORD style, int x, int y,
                                    int width, int height, HWND parent, WNDPROC windowProc,
                                    HICON icon)
{
    LinuxWindow *window = (LinuxWindow *)calloc(1, sizeof(LinuxWindow));
    LinuxX11Window *part = (LinuxX11Window *)calloc(1, sizeof(LinuxX11Window));
    if (!window || !part)
    {
        free(window);
        free(part);
        return 0;
    }
    window->systemPart = part;
    part->display = display;
    window->windowProc = windowProc;
    window->icon = icon;
    window->style = style;
    window->exStyle = exStyle;
    window->parent = (style & WS_CHILD) ? parent : 0;
    window->x = x;
    window->y = y;
    // X has no empty windows; a zero size is one pixel on the server.
    window->width = width > 0 ? width : 1;
    window->height = height > 0 ? height : 1;
    return window;
}

// The X window with everything a window manager reads; 0 on an X error.
static int RealizeWindow(LinuxWindow *window, LPCSTR windowName)
{
    Display *display = X11Part(window)->display;
    Window parentXid =
        window->parent ? X11Part(window->parent)->xid : RootWindow(display, DefaultScreen(display));
    X11BeginTrap(display);
    X11Part(window)->xid = MakeXWindow(window, parentXid);
    if (X11Part(window)->xid && !window->parent)
    {
        X11SetTopLevelProperties(window, windowName);
        X11SetWindowIcon(window, window->icon);
    }
    if (X11EndTrap(display) || !X11Part(window)->xid)
    {
        FreeXWindow(window);
        return 0;
    }
    return 1;
}

// `seeThrough`: the window would be see-through on XWayland (the program's
// top-level windows; the layer's own, which paint with X, never are).
static HWND CreateLayerWindow(DWORD exStyle, LPCSTR windowName, DWORD style, int x, int y,
                              int width, int height, HWND parent, WNDPROC windowProc, HICON icon,
                              int seeThrough)
{
    Display *display = X11Display();
    if (!display || !windowProc)
        return 0;
    if ((style & WS_CHILD) && !X11IsWindow(parent))
        return 0;
    AskDetectableAutoRepeat(display);
    LinuxWindow *window =
        NewWindowRecord(display, exStyle, style, x, y, width, height, parent, windowProc, icon);
    if (!window)
        return 0;
    X11Part(window)->seeThrough = seeThrough && !window->parent && X11IsXWayland(display);
    if (!RealizeWindow(window, windowName))
    {
        FreeWindowRecord(window);
        return 0;
    }
    LinuxLinkWindow(window);

    if (!LinuxSendCreationMessages(window))
    {
        if (X11IsWindow(window))
            X11DestroyWindow(window);
        return 0;
    }
    if (style & WS_VISIBLE)
        X11ShowWindow(window, SW_SHOW);
    return window;
}

HWND X11CreateWindow(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, WNDPROC windowProc, HICON icon)
{
    (void)className; // the class gave its procedure and icon; X sees the program's WM_CLASS
    return CreateLayerWindow(exStyle, windowName, style, x, y, width, height, parent, windowProc,
                             icon, 0);
}

HWND X11CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                        int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                        LPVOID param)
{
    (void)menu;     // no menus in this layer
    (void)instance; // one module
    (void)param;    // WM_CREATE carries no creation data here
    if (PlatformFaultActive("CreateWindowExA"))
        return 0;
    const LinuxWindowClass *windowClass = LinuxFindWindowClass(className);
    X11DiagnoseFailure(!windowClass, "CreateWindowExA", "no such window class");
    if (!windowClass)
        return 0;
    HWND window = CreateLayerWindow(exStyle, windowName, style, x, y, width, height, parent,
                                    windowClass->windowProc, windowClass->icon, 1);
    X11DiagnoseFailure(!window, "CreateWindowExA", "no X window, or its creation failed");
    // Without its cursor the window still works: the pointer shows the parent's.
    if (window && !X11SetClassCursor(window, windowClass->cursor))
        X11DiagnoseFailure(1, "CreateWindowExA", "the class cursor could not be made");
    return window;
}

// ---- Destruction ------------------------------------------------------------

static void DestroyChildren(LinuxWindow *window)
{
    for (;;)
    {
        LinuxWindow *child = LinuxFirstWindow();
        while (child && child->parent != window)
            child = child->next;
        if (!child)
            return;
        X11DestroyWindow(child);
    }
}

static void ForgetWindow(LinuxWindow *window)
{
    if (foregroundWindow == window)
        foregroundWindow = 0;
    if (focusWindow == window)
        focusWindow = 0;
    X11ForgetWindowMessages(window);
    LinuxForgetPointerWindow(window);
    X11ForgetImposedSize(window);
    LinuxUnlinkWindow(window);
}

BOOL X11DestroyWindow(HWND window)
{
    if (!X11IsWindow(window) || window->destroying)
        return FALSE;
    window->destroying = 1;
    if (window->visible)
        X11ShowWindow(window, SW_HIDE);
    X11SendMessage(window, WM_DESTROY, 0, 0);
    DestroyChildren(window);

    X11BeginTrap(X11Part(window)->display);
    XDestroyWindow(X11Part(window)->display, X11Part(window)->xid);
    if (X11Part(window)->colormap)
        XFreeColormap(X11Part(window)->display, X11Part(window)->colormap);
    int failed = X11EndTrap(X11Part(window)->display);

    ForgetWindow(window);
    if (X11Part(window)->region)
        GdiFreeRegion(X11Part(window)->region);
    free(window->ownDC);
    FreeWindowRecord(window);
    return !failed;
}

// ---- Showing, foreground and focus ------------------------------------------

static void Activate(LinuxWindow *window)
{
    if (foregroundWindow == window)
        return;
    LinuxWindow *previous = foregroundWindow;
    foregroundWindow = window;
    if (previous)
        X11SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, 0);
    if (foregroundWindow == window)
        X11SendMessage(window, WM_ACTIVATE, WA_ACTIVE, 0);
}

BOOL X11ShowWindow(HWND window, int command)
{
    if (!X11IsWindow(window))
        return FALSE;
    int wasVisible = window->visible;
    if (command == SW_HIDE)
    {
        if (!wasVisible)
            return FALSE;
        X11SendMessage(window, WM_SHOWWINDOW, FALSE, 0);
        window->visible = 0;
        if (foregroundWindow == window)
            foregroundWindow = 0;
        X11BeginTrap(X11Part(window)->display);
        XUnmapWindow(X11Part(window)->display, X11Part(window)->xid);
        X11EndTrap(X11Part(window)->display);
        return TRUE;
    }
    if (!wasVisible)
    {
        X11SendMessage(window, WM_SHOWWINDOW, TRUE, 0);
        if (!X11IsWindow(window))
            return FALSE;
        window->visible = 1;
        X11BeginTrap(X11Part(window)->display);
        if (!window->parent)
            X11SetPlacementHints(window, window->width, window->height);
        XMapRaised(X11Part(window)->display, X11Part(window)->xid);
        X11EndTrap(X11Part(window)->display);
    }
    if (!window->parent)
        Activate(window);
    return wasVisible;
}

static void AskWindowManagerToActivate(LinuxWindow *window)
{
    // The request comes from an application, at no particular time.
    const long data[4] = {1, CurrentTime, 0, 0};
    X11AskWindowManager(window, "_NET_ACTIVE_WINDOW", data);
}

BOOL X11SetForegroundWindow(HWND window)
{
    if (!X11IsWindow(window) || window->parent)
        return FALSE;
    X11BeginTrap(X11Part(window)->display);
    XRaiseWindow(X11Part(window)->display, X11Part(window)->xid);
    AskWindowManagerToActivate(window);
    int failed = X11EndTrap(X11Part(window)->display);
    if (failed)
        return FALSE;
    Activate(window);
    return TRUE;
}

// Gives the window the keyboard now if the server lets it (it must be
// viewable); 1 when it did.
static int TakeFocus(LinuxWindow *window)
{
    X11BeginTrap(X11Part(window)->display);
    XSetInputFocus(X11Part(window)->display, X11Part(window)->xid, RevertToParent, CurrentTime);
    return X11EndTrap(X11Part(window)->display) == 0;
}

void X11NoteWindowMapped(LinuxWindow *window)
{
    if (X11Part(window)->wantsFocus && TakeFocus(window))
        X11Part(window)->wantsFocus = 0;
}

void X11NoteWindowFocus(LinuxWindow *window)
{
    focusWindow = window;
}

HWND X11SetFocus(HWND window)
{
    HWND previous = X11IsWindow(focusWindow) ? focusWindow : 0;
    if (!window)
    {
        focusWindow = 0;
        return previous;
    }
    if (!X11IsWindow(window))
        return 0;
    focusWindow = window;
    // A window manager maps the window in its own time; the focus then
    // follows when the map arrives.
    X11Part(window)->wantsFocus = !TakeFocus(window);
    return previous;
}

// ---- Place and size ---------------------------------------------------------

BOOL X11GetWindowRect(HWND window, RECT *rect)
{
    if (PlatformFaultActive("GetWindowRect") || !X11IsWindow(window) || !rect)
        return FALSE;
    Display *display = X11Part(window)->display;
    Window root, child;
    int x, y, left, top;
    unsigned width, height, border, depth;
    X11BeginTrap(display);
    Status geometry = XGetGeometry(display, X11Part(window)->xid, &root, &x, &y, &width, &height,
                                   &border, &depth);
    Bool translated = geometry && XTranslateCoordinates(display, X11Part(window)->xid, root, 0, 0,
                                                        &left, &top, &child);
    if (X11EndTrap(display) || !geometry || !translated)
        return FALSE;
    rect->left = left;
    rect->top = top;
    rect->right = left + (int)width;
    rect->bottom = top + (int)height;
    return TRUE;
}

static void Restack(LinuxWindow *window, HWND insertAfter)
{
    if (insertAfter == HWND_TOP)
    {
        XRaiseWindow(X11Part(window)->display, X11Part(window)->xid);
        return;
    }
    if (!X11IsWindow(insertAfter))
        return;
    XWindowChanges changes;
    changes.sibling = X11Part(insertAfter)->xid;
    changes.stack_mode = Below;
    XConfigureWindow(X11Part(window)->display, X11Part(window)->xid, CWSibling | CWStackMode,
                     &changes);
}

BOOL X11SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!X11IsWindow(window))
        return FALSE;
    int width = cx > 0 ? cx : 1;
    int height = cy > 0 ? cy : 1;
    // The server is asked even for the place the layer last knew: the
    // window manager may have moved the window since.
    int moveAsked = !(flags & SWP_NOMOVE);
    int sizeAsked = !(flags & SWP_NOSIZE);
    int moves = moveAsked && (x != window->x || y != window->y);
    int sizes = sizeAsked && (width != window->width || height != window->height);

    Display *display = X11Part(window)->display;
    X11BeginTrap(display);
    // A window of fixed size has its new size as its least and greatest
    // before it asks for it, or a window manager would keep the old one.
    if (sizes && window->visible && !window->parent)
        X11SetPlacementHints(window, width, height);
    if (moveAsked)
        XMoveWindow(display, X11Part(window)->xid, x, y);
    if (sizeAsked)
        XResizeWindow(display, X11Part(window)->xid, (unsigned)width, (unsigned)height);
    if (!(flags & SWP_NOZORDER))
        Restack(window, insertAfter);
    if (X11EndTrap(display))
        return FALSE;

    if (moves)
    {
        window->x = x;
        window->y = y;
    }
    if (sizes)
    {
        window->width = width;
        window->height = height;
    }
    // A window manager reads the place of a window it has not mapped yet
    // from the hints.
    if ((moves || sizes) && !window->visible && !window->parent)
    {
        X11BeginTrap(display);
        X11SetPlacementHints(window, window->width, window->height);
        X11EndTrap(display);
    }
    // Windows tells the window procedure before SetWindowPos returns; the
    // ConfigureNotify that follows then finds nothing new.
    if (moves)
    {
        LinuxNoteWindowMoved(window);
        X11SendMessage(window, WM_MOVE, 0, MAKELPARAM(x, y));
    }
    if (sizes && X11IsWindow(window))
        X11SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
    return TRUE;
}

void X11NoteWindowConfigure(LinuxWindow *window, int x, int y, int width, int height)
{
    if (X11RefuseImposedSize(window, width, height))
        return;
    if (x != window->x || y != window->y)
    {
        window->x = x;
        window->y = y;
        X11QueueMessage(window, WM_MOVE, 0, MAKELPARAM(x, y), 0);
        LinuxNoteWindowMoved(window);
    }
    if (width != window->width || height != window->height)
    {
        window->width = width;
        window->height = height;
        X11QueueMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height), 0);
    }
}

BOOL X11AdjustWindowRectEx(RECT *rect, DWORD style, BOOL menu, DWORD exStyle)
{
    (void)style;
    (void)menu;
    (void)exStyle;
    // An X window is all client area: a frame, if any, is the window
    // manager's and lies outside it. So the outer rectangle is the client's.
    return rect != 0;
}
