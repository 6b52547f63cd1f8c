// X events as the messages a Win32 window procedure gets: pointer, buttons,
// painting, focus, place and size, and the window manager's close request.
#include "platform/linux/x11/x11_events.h"

#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_imposed_size.h"
#include "platform/linux/x11/x11_keys.h"
#include "platform/linux/x11/x11_message_queue.h"
#include "platform/linux/x11/x11_window.h"

// ---- Pointer and buttons ----------------------------------------------------

WPARAM X11MouseKeys(unsigned state)
{
    WPARAM keys = 0;
    if (state & Button1Mask)
        keys |= MK_LBUTTON;
    if (state & Button2Mask)
        keys |= MK_MBUTTON;
    if (state & Button3Mask)
        keys |= MK_RBUTTON;
    if (state & ShiftMask)
        keys |= MK_SHIFT;
    if (state & ControlMask)
        keys |= MK_CONTROL;
    return keys;
}

int X11AskPointer(POINT *pt, WPARAM *keys)
{
    Display *display = X11Display();
    if (!display)
        return 0;
    Window root, child;
    int rootX, rootY, x, y;
    unsigned state;
    X11BeginTrap(display);
    Bool same = XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY,
                              &x, &y, &state);
    if (X11EndTrap(display) || !same)
        return 0;
    pt->x = rootX;
    pt->y = rootY;
    *keys = X11MouseKeys(state);
    return 1;
}

// Client coordinates, each a signed 16-bit half of lParam.
static LPARAM PointerLParam(int x, int y)
{
    return MAKELPARAM((WORD)(int16_t)x, (WORD)(int16_t)y);
}

static void TranslateMotion(LinuxWindow *window, XMotionEvent *event)
{
    X11NotePointer(event->x_root, event->y_root);
    X11QueueInput(window, WM_MOUSEMOVE, X11MouseKeys(event->state),
                  PointerLParam(event->x, event->y), (DWORD)event->time);
}

struct ButtonMessages
{
    unsigned button;
    unsigned mask; // the button's bit in an X state
    UINT down;
    UINT up;
};

static const ButtonMessages BUTTONS[] = {
    {Button1, Button1Mask, WM_LBUTTONDOWN, WM_LBUTTONUP},
    {Button2, Button2Mask, WM_MBUTTONDOWN, WM_MBUTTONUP},
    {Button3, Button3Mask, WM_RBUTTONDOWN, WM_RBUTTONUP},
};

static void TranslateButton(LinuxWindow *window, XButtonEvent *event)
{
    for (const ButtonMessages &button : BUTTONS)
    {
        if (button.button != event->button)
            continue;
        int pressed = event->type == ButtonPress;
        // The X state is the one before the event; Windows reports the one
        // after it.
        unsigned state = pressed ? event->state | button.mask : event->state & ~button.mask;
        X11NotePointer(event->x_root, event->y_root);
        X11QueueInput(window, pressed ? button.down : button.up, X11MouseKeys(state),
                      PointerLParam(event->x, event->y), (DWORD)event->time);
        return;
    }
}

// ---- Structure and focus ----------------------------------------------------

// The window's place in its parent's coordinates: the screen's for a
// top-level window, whether or not a window manager has framed it.
static int PlaceOf(LinuxWindow *window, XConfigureEvent *event, int *x, int *y)
{
    if (window->parent)
    {
        *x = event->x;
        *y = event->y;
        return 1;
    }
    Display *display = X11Part(window)->display;
    Window child;
    X11BeginTrap(display);
    Bool ok =
        XTranslateCoordinates(display, X11Part(window)->xid,
                              RootWindow(display, DefaultScreen(display)), 0, 0, x, y, &child);
    return !X11EndTrap(display) && ok;
}

static void TranslateConfigure(LinuxWindow *window, XConfigureEvent *event)
{
    // Only the latest of several queued configures matters.
    XEvent later;
    while (XCheckTypedWindowEvent(X11Part(window)->display, X11Part(window)->xid, ConfigureNotify,
                                  &later))
        *event = later.xconfigure;
    int x, y;
    if (!PlaceOf(window, event, &x, &y))
        return;
    X11NoteWindowConfigure(window, x, y, event->width, event->height);
}

static void TranslateClientMessage(LinuxWindow *window, XClientMessageEvent *event)
{
    Display *display = X11Part(window)->display;
    if (event->message_type != XInternAtom(display, "WM_PROTOCOLS", False) || event->format != 32)
        return;
    // The window manager's close box: on Windows a system command, which
    // DefWindowProcA turns into WM_CLOSE.
    if ((Atom)event->data.l[0] == XInternAtom(display, "WM_DELETE_WINDOW", False))
        X11QueueMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0, 0);
}

static void TranslateFocus(LinuxWindow *window, XFocusChangeEvent *event)
{
    // Focus moving with a grab, or to the pointer's window, is no change of
    // the keyboard's owner.
    if (event->mode == NotifyGrab || event->mode == NotifyUngrab || event->detail == NotifyPointer)
        return;
    if (event->type == FocusIn)
    {
        X11NoteWindowFocus(window);
        X11QueueMessage(window, WM_SETFOCUS, 0, 0, 0);
    }
    else
        X11QueueMessage(window, WM_KILLFOCUS, 0, 0, 0);
}

// ---- Dispatch by event type -------------------------------------------------

static int IsInputEvent(int type)
{
    return type == KeyPress || type == KeyRelease || type == ButtonPress || type == ButtonRelease ||
           type == MotionNotify;
}

void X11TranslateEvent(XEvent *event)
{
    LinuxWindow *window = X11FindWindow(event->xany.window);
    if (!window || window->destroying)
        return;
    if (window->disabled && IsInputEvent(event->type))
        return;
    switch (event->type)
    {
    case KeyPress:
    case KeyRelease:
        X11TranslateKeyEvent(window, &event->xkey);
        break;
    case MotionNotify:
        TranslateMotion(window, &event->xmotion);
        break;
    case ButtonPress:
    case ButtonRelease:
        TranslateButton(window, &event->xbutton);
        break;
    case Expose:
        if (event->xexpose.count == 0)
            X11QueueMessage(window, WM_PAINT, 0, 0, 0);
        break;
    case ConfigureNotify:
        TranslateConfigure(window, &event->xconfigure);
        break;
    case MapNotify:
        X11NoteWindowMapped(window);
        break;
    case FocusIn:
    case FocusOut:
        TranslateFocus(window, &event->xfocus);
        break;
    case PropertyNotify:
        if (event->xproperty.atom == XInternAtom(X11Part(window)->display, "_NET_WM_STATE", False))
            X11RefuseImposedStates(window);
        break;
    case ClientMessage:
        TranslateClientMessage(window, &event->xclient);
        break;
    default:
        break;
    }
}
