// MessageBoxA: a small modal dialog with the caption, the text and one OK
// button. Its modal loop dispatches every message of the thread, so the
// owner's window procedure keeps running while the box is open; the owner
// gets no keyboard or mouse input meanwhile, as a disabled window on
// Windows. The text is also in the dialog's _QN_MESSAGE_TEXT property
// (UTF-8) for tests and assistive tools.
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/x11/x11_entry_points.h"
#include "platform/linux/shared/message_box_layout.h"
#include "platform/linux/x11/x11_cursor.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_message_queue.h"
#include "platform/linux/x11/x11_window.h"
#include "platform/linux/shared/linux_window_class.h"
#include "platform/linux/x11/x11_window_properties.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <string.h>

enum
{
    // The longest single wait of the modal loop: box->done and the dialog's existence are looked
    // at again after at most this long, even when no X event arrives.
    WAIT_SLICE_MS = 100
};

static const char *const BOX_CLASS = "QnMessageBox";
static const char *const BUTTON_CLASS = "QnMessageBoxButton";

// The fonts tried in turn; "fixed" is on every X server.
static const char *const FONT_NAMES[] = {
    "-*-helvetica-medium-r-normal--12-*-*-*-p-*-iso8859-1",
    "-misc-fixed-medium-r-semicondensed--13-*-*-*-*-*-iso8859-1",
    "fixed",
};

// One box's state. It lives on MessageBoxA's stack and both windows' userData point at it, so the
// windows must be gone before MessageBoxA returns.
struct MessageBoxState
{
    // Borrowed from the caller of MessageBoxA, or a literal when that passed null; not freed here.
    const char *text;
    XFontStruct *font;
    GC gc;
    unsigned long face;   // the dialog's grey
    unsigned long ink;    // text and button border
    unsigned long shadow; // the button's lower edge
    int lineHeight;
    int textWidth;  // the widest line
    int textHeight; // all lines
    int buttonPressed;
    int done;
};

// ---- Text layout ------------------------------------------------------------

static int TextWidth(XFontStruct *font, const char *text, int length)
{
    return XTextWidth(font, text, length);
}

// The longest start of the paragraph that fits maxWidth, broken after a
// word where possible (in the middle of a word too long for a line).
static int FittingLength(void *font, const char *text, int length, int maxWidth)
{
    XFontStruct *fontStruct = (XFontStruct *)font;
    if (TextWidth(fontStruct, text, length) <= maxWidth)
        return length;
    // 0 means no break found, so a space at the very start is not taken as one. fits starts at 1
    // so that a line takes a character even when that alone is wider than maxWidth; with 0 the
    // layout could not advance.
    int lastSpace = 0;
    int fits = 1;
    for (int i = 1; i < length; i++)
    {
        if (TextWidth(fontStruct, text, i) > maxWidth)
            break;
        fits = i;
        // The break length leaves the space itself out. When 8 characters of "hello world" fit,
        // lastSpace is 5 and fits is 8, so the line is "hello".
        if (text[i] == ' ')
            lastSpace = i;
    }
    return lastSpace > 0 ? lastSpace : fits;
}

// Measuring and painting both break lines through this call, with the same font and width, so the
// painted lines are the ones the box was sized for. Null ends their loops.
static const char *NextLine(const char *line, XFontStruct *font, int *length)
{
    return PlatformNextBoxLine(line, FittingLength, font, BOX_MAX_TEXT_WIDTH, length);
}

// Has to run before OpenBox, whose BoxWidth and BoxHeight read the results. A line without
// characters still adds its height.
static void MeasureText(MessageBoxState *box)
{
    box->lineHeight = box->font->ascent + box->font->descent;
    box->textWidth = 0;
    box->textHeight = 0;
    int length;
    for (const char *line = box->text; line;)
    {
        const char *next = NextLine(line, box->font, &length);
        int width = TextWidth(box->font, line, length);
        if (width > box->textWidth)
            box->textWidth = width;
        box->textHeight += box->lineHeight;
        line = next;
    }
}

static int BoxWidth(const MessageBoxState *box)
{
    int width = box->textWidth + 2 * BOX_MARGIN;
    return width > BOX_MIN_WIDTH ? width : BOX_MIN_WIDTH;
}

// The parts from top to bottom. OpenBox places the button up from the bottom edge with the same
// constants, so a change here has to be matched there.
static int BoxHeight(const MessageBoxState *box)
{
    return BOX_MARGIN + box->textHeight + BOX_TEXT_GAP + BOX_BUTTON_HEIGHT + BOX_MARGIN;
}

// ---- Drawing ----------------------------------------------------------------

static void PaintText(LinuxWindow *dialog, MessageBoxState *box)
{
    XSetForeground(X11Part(dialog)->display, box->gc, box->ink);
    int y = BOX_MARGIN + box->font->ascent;
    int length;
    for (const char *line = box->text; line;)
    {
        const char *next = NextLine(line, box->font, &length);
        XDrawString(X11Part(dialog)->display, X11Part(dialog)->xid, box->gc, BOX_MARGIN, y, line,
                    length);
        y += box->lineHeight;
        line = next;
    }
}

static void PaintButton(LinuxWindow *button, MessageBoxState *box)
{
    Display *display = X11Part(button)->display;
    XClearWindow(display, X11Part(button)->xid);
    XSetForeground(display, box->gc, box->shadow);
    XDrawLine(display, X11Part(button)->xid, box->gc, 1, BOX_BUTTON_HEIGHT - 2,
              BOX_BUTTON_WIDTH - 2, BOX_BUTTON_HEIGHT - 2);
    XSetForeground(display, box->gc, box->ink);
    XDrawRectangle(display, X11Part(button)->xid, box->gc, 0, 0, BOX_BUTTON_WIDTH - 1,
                   BOX_BUTTON_HEIGHT - 1);
    int labelWidth = TextWidth(box->font, "OK", 2);
    int baseline = (BOX_BUTTON_HEIGHT + box->font->ascent - box->font->descent) / 2;
    XDrawString(display, X11Part(button)->xid, box->gc, (BOX_BUTTON_WIDTH - labelWidth) / 2,
                baseline, "OK", 2);
}

// ---- The dialog's and the button's window procedures ------------------------

static int IsDismissKey(WPARAM key)
{
    return key == VK_RETURN || key == VK_SPACE || key == VK_ESCAPE;
}

static LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageBoxState *box = (MessageBoxState *)window->userData;
    if (!box)
        return X11DefWindowProcA(window, message, wParam, lParam);
    switch (message)
    {
    case WM_PAINT:
        PaintText(window, box);
        return 0;
    case WM_KEYDOWN:
        if (IsDismissKey(wParam))
            box->done = 1;
        return 0;
    case WM_CLOSE:
        box->done = 1;
        return 0;
    default:
        return X11DefWindowProcA(window, message, wParam, lParam);
    }
}

static int InsideButton(LPARAM lParam)
{
    // Positions are signed 16-bit values: a release one pixel left of the button arrives as 0xFFFF
    // and has to be read as -1.
    int x = (int16_t)LOWORD(lParam);
    int y = (int16_t)HIWORD(lParam);
    return x >= 0 && y >= 0 && x < BOX_BUTTON_WIDTH && y < BOX_BUTTON_HEIGHT;
}

static LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageBoxState *box = (MessageBoxState *)window->userData;
    if (!box)
        return X11DefWindowProcA(window, message, wParam, lParam);
    switch (message)
    {
    case WM_PAINT:
        PaintButton(window, box);
        return 0;
    case WM_LBUTTONDOWN:
        box->buttonPressed = 1;
        return 0;
    case WM_LBUTTONUP:
        // A click counts when the button is released over the button.
        if (box->buttonPressed && InsideButton(lParam))
            box->done = 1;
        box->buttonPressed = 0;
        return 0;
    case WM_KEYDOWN:
        // Keys reach the button while the pointer is over it.
        return DialogProc(window->parent, message, wParam, lParam);
    default:
        return X11DefWindowProcA(window, message, wParam, lParam);
    }
}

// ---- Resources of one box ---------------------------------------------------

static int RegisterBoxClasses(void)
{
    WNDCLASSA windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = DialogProc;
    windowClass.lpszClassName = BOX_CLASS;
    // The classes stay registered after the first box, so a later one finds them and adds nothing.
    if (!LinuxFindWindowClass(BOX_CLASS) && !LinuxAddWindowClass(&windowClass))
        return 0;
    windowClass.lpfnWndProc = ButtonProc;
    windowClass.lpszClassName = BUTTON_CLASS;
    return LinuxFindWindowClass(BUTTON_CLASS) || LinuxAddWindowClass(&windowClass);
}

static XFontStruct *LoadBoxFont(Display *display)
{
    for (const char *name : FONT_NAMES)
    {
        // Each attempt has its own trap, so an X error from one name does not stop the next from
        // being tried.
        X11BeginTrap(display);
        XFontStruct *font = XLoadQueryFont(display, name);
        X11EndTrap(display);
        if (font)
            return font;
    }
    return 0;
}

static unsigned long BoxColour(LinuxWindow *window, unsigned short grey)
{
    Display *display = X11Part(window)->display;
    Colormap colormap = X11Part(window)->colormap
                            ? X11Part(window)->colormap
                            : DefaultColormap(display, DefaultScreen(display));
    XColor colour;
    colour.red = colour.green = colour.blue = grey;
    colour.flags = DoRed | DoGreen | DoBlue;
    if (!XAllocColor(display, colormap, &colour))
        return grey >= 0x8000 ? WhitePixel(display, DefaultScreen(display))
                              : BlackPixel(display, DefaultScreen(display));
    return colour.pixel;
}

// ---- The dialog window ------------------------------------------------------

static HWND TopLevelOf(HWND window)
{
    if (!X11IsWindow(window))
        return 0;
    // The owner may be given as a child window, but disabling, centring and the transient hint are
    // meant for the top-level window.
    while (window->parent)
        window = window->parent;
    return window;
}

// Centred on the owner, or on the screen without one; kept on the screen.
static void PlaceBox(Display *display, HWND owner, int width, int height, int *x, int *y)
{
    int screen = DefaultScreen(display);
    RECT area = {0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    RECT ownerRect;
    if (owner && X11GetWindowRect(owner, &ownerRect))
        area = ownerRect;
    *x = (area.left + area.right - width) / 2;
    *y = (area.top + area.bottom - height) / 2;
    int maxX = DisplayWidth(display, screen) - width;
    int maxY = DisplayHeight(display, screen) - height;
    *x = *x > maxX ? maxX : *x;
    *y = *y > maxY ? maxY : *y;
    *x = *x < 0 ? 0 : *x;
    *y = *y < 0 ? 0 : *y;
}

static void MarkAsDialog(LinuxWindow *dialog, HWND owner, LPCSTR text)
{
    Display *display = X11Part(dialog)->display;
    if (owner)
        XSetTransientForHint(display, X11Part(dialog)->xid, X11Part(owner)->xid);
    Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    Atom dialogType = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, X11Part(dialog)->xid, type, XA_ATOM, 32, PropModeReplace,
                    (const unsigned char *)&dialogType, 1);
    X11AddWindowState(dialog, "_NET_WM_STATE_MODAL");
    X11SetTextProperty(dialog, "_QN_MESSAGE_TEXT", text);
}

static HWND OpenBox(Display *display, HWND owner, LPCSTR caption, MessageBoxState *box)
{
    int width = BoxWidth(box);
    int height = BoxHeight(box);
    int x, y;
    PlaceBox(display, owner, width, height, &x, &y);
    HWND dialog = X11CreateWindow(0, BOX_CLASS, caption, WS_POPUP | WS_CAPTION, x, y, width, height,
                                  0, DialogProc, 0);
    if (!dialog)
        return 0;
    box->face = BoxColour(dialog, 0xD4D4);
    box->ink = BoxColour(dialog, 0x0000);
    box->shadow = BoxColour(dialog, 0x8080);
    box->gc = XCreateGC(display, X11Part(dialog)->xid, 0, 0);
    XSetFont(display, box->gc, box->font->fid);
    XSetWindowBackground(display, X11Part(dialog)->xid, box->face);
    MarkAsDialog(dialog, owner, box->text);
    X11SetClassCursor(dialog, LoadCursorA(0, IDC_ARROW)); // the button shows its parent's

    HWND button = X11CreateWindow(0, BUTTON_CLASS, "OK", WS_CHILD, (width - BOX_BUTTON_WIDTH) / 2,
                                  height - BOX_MARGIN - BOX_BUTTON_HEIGHT, BOX_BUTTON_WIDTH,
                                  BOX_BUTTON_HEIGHT, dialog, ButtonProc, 0);
    if (!button)
    {
        XFreeGC(display, box->gc);
        X11DestroyWindow(dialog);
        return 0;
    }
    XSetWindowBackground(display, X11Part(button)->xid, box->face);
    dialog->userData = box;
    button->userData = box;
    X11ShowWindow(button, SW_SHOW);
    X11ShowWindow(dialog, SW_SHOW);
    X11SetFocus(dialog);
    return dialog;
}

// ---- The modal loop ---------------------------------------------------------

// Dispatches the thread's messages until the box is done. WM_QUIT ends the
// box too and is returned (1) for the caller to post again.
static int RunModalLoop(HWND dialog, MessageBoxState *box, WPARAM *quitCode)
{
    while (!box->done && X11IsWindow(dialog))
    {
        MSG msg;
        if (!X11PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        {
            X11WaitForMessage(WAIT_SLICE_MS);
            continue;
        }
        if (msg.message == WM_QUIT)
        {
            *quitCode = msg.wParam;
            return 1;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

static void GiveBackToOwner(HWND owner)
{
    if (!X11IsWindow(owner) || !owner->visible)
        return;
    X11SetForegroundWindow(owner);
    X11SetFocus(owner);
}

int X11MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    (void)type; // MB_OK: the one kind of box there is here
    if (PlatformFaultActive("MessageBoxA"))
        return 0;
    Display *display = X11Display();
    if (!display || !RegisterBoxClasses())
        return 0;
    MessageBoxState box;
    memset(&box, 0, sizeof box);
    box.text = text ? text : "";
    box.font = LoadBoxFont(display);
    if (!box.font)
        return 0;
    MeasureText(&box);

    owner = TopLevelOf(owner);
    HWND dialog = OpenBox(display, owner, caption ? caption : "Error", &box);
    if (!dialog)
    {
        XFreeFont(display, box.font);
        return 0;
    }
    int ownerWasDisabled = owner ? owner->disabled : 0;
    if (owner)
        owner->disabled = 1;

    WPARAM quitCode = 0;
    int quit = RunModalLoop(dialog, &box, &quitCode);

    if (X11IsWindow(owner))
        owner->disabled = ownerWasDisabled;
    if (X11IsWindow(dialog))
        X11DestroyWindow(dialog);
    XFreeGC(display, box.gc);
    XFreeFont(display, box.font);
    GiveBackToOwner(owner);
    if (quit)
        PostQuitMessage((int)quitCode);
    return IDOK;
}
