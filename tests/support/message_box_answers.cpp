// GoogleTest first: the X headers define names (None, Bool) it uses.
#include <gtest/gtest.h>

#include "message_box_answers.h"

#include "display/gl_window.h"
#include "platform/linux/x11_display.h"
#include "platform/linux/x11_window.h"
#include "platform/win_kernel.h"
#include "platform/win_user.h"

#include <X11/Xutil.h>
#include <string.h>

namespace
{

const UINT ANSWER_BOX = WM_USER + 41;
std::vector<AnsweredBox> answered;
HWND owner;

std::string TextProperty(Display *display, Window xid, const char *name)
{
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = 0;
    std::string text;
    if (XGetWindowProperty(display, xid, XInternAtom(display, name, False), 0, 1 << 20, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
        data && format == 8)
        text.assign((const char *)data, count);
    if (data)
        XFree(data);
    return text;
}

// The open box: a top-level window that carries the box's text property.
Window FindBox(Display *display)
{
    Window root, parent, *children = 0;
    unsigned count = 0;
    XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count);
    Window found = 0;
    for (unsigned i = count; i-- > 0 && !found;)
        if (!TextProperty(display, children[i], "_QN_MESSAGE_TEXT").empty())
            found = children[i];
    if (children)
        XFree(children);
    return found;
}

void CloseBox(Display *display, Window box)
{
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xclient.type = ClientMessage;
    event.xclient.window = box;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, box, False, NoEventMask, &event);
    XSync(display, False);
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != ANSWER_BOX)
        return DefWindowProcA(window, message, wParam, lParam);
    Display *display = X11Display();
    Window box = FindBox(display);
    if (!box)
    {
        // Not open yet: look again on the next pass of its loop.
        PostMessageA(window, ANSWER_BOX, 0, 0);
        return 0;
    }
    AnsweredBox seen;
    seen.text = TextProperty(display, box, "_QN_MESSAGE_TEXT");
    char *name = 0;
    if (XFetchName(display, box, &name) && name)
    {
        seen.caption = name;
        XFree(name);
    }
    answered.push_back(seen);
    CloseBox(display, box);
    return 0;
}

} // namespace

int OpenMessageBoxOwner(void)
{
    WNDCLASSA windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = OwnerProc;
    windowClass.hInstance = GetModuleHandleA(0);
    windowClass.lpszClassName = "QnBoxAnswerOwner";
    RegisterClassA(&windowClass); // fails harmlessly when already there
    owner = CreateWindowExA(0, "QnBoxAnswerOwner", "box owner", WS_POPUP, 0, 0, 64, 64, 0, 0,
                            GetModuleHandleA(0), 0);
    if (!owner)
        return 0;
    g_glWindow.window = owner;
    answered.clear();
    return 1;
}

void CloseMessageBoxOwner(void)
{
    if (owner)
        DestroyWindow(owner);
    owner = 0;
    g_glWindow.window = 0;
}

void AnswerNextMessageBox(void)
{
    PostMessageA(owner, ANSWER_BOX, 0, 0);
}

std::vector<AnsweredBox> TakeAnsweredBoxes(void)
{
    std::vector<AnsweredBox> boxes;
    boxes.swap(answered);
    return boxes;
}
