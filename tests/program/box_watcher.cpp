// A helper process for the in-process tests, whose own thread is held in the
// message box's modal loop: it watches the top-level windows being mapped,
// prints one line for each ("box <text>" for a message box of the layer,
// "map <class>" for any other window), dismisses every box with Return, and
// echoes "mark <n>" when the test sets the root property _QN_TEST_MARK, so
// that the test knows it has seen everything up to that point.
#include "x_client.h"

#include "support/x_window_queries.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <stdio.h>
#include <string>
#include <unistd.h>

// A box of the layer names its text; any other window has none.
static std::string MessageText(Display *d, Window w)
{
    return ReadWindowText(d, w, "_QN_MESSAGE_TEXT");
}

static long Mark(Display *d)
{
    std::vector<long> value = LongProperty(DefaultRootWindow(d), "_QN_TEST_MARK");
    return value.empty() ? -1 : value[0];
}

int main()
{
    Display *d = TestDisplay();
    if (!d)
        return 1;
    Window root = DefaultRootWindow(d);
    Atom markAtom = XInternAtom(d, "_QN_TEST_MARK", False);
    XSelectInput(d, root, SubstructureNotifyMask | PropertyChangeMask);
    XSync(d, False);
    Window lastBox = None;
    printf("ready\n");
    fflush(stdout);
    for (;;)
    {
        // A box reported and still open after its Return (it took the focus
        // late) gets another one.
        int idle = 0;
        while (!XPending(d))
        {
            usleep(100 * 1000);
            Window open = FindMessageBox(nullptr);
            if (open != None && open == lastBox && ++idle % 3 == 0 && !XPending(d))
                FakeKeyTap(XK_Return);
        }
        XEvent event;
        XNextEvent(d, &event);
        if (event.type == MapNotify && event.xmap.event == root)
        {
            Window w = event.xmap.window;
            std::string text = MessageText(d, w);
            if (!text.empty())
            {
                lastBox = w;
                printf("box %s\n", text.c_str());
                fflush(stdout);
                usleep(50 * 1000);
                FakeKeyTap(XK_Return);
            }
            else
                printf("map %s\n", ClassOf(w).c_str());
        }
        else if (event.type == PropertyNotify && event.xproperty.atom == markAtom)
            printf("mark %ld\n", Mark(d));
        fflush(stdout);
    }
}
