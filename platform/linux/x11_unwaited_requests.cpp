// Catching the errors of requests that nobody waits for (see x11_unwaited_requests.h).
#include "platform/linux/x11_unwaited_requests.h"

#include "platform/linux/x11_diagnostics.h"

enum
{
    // Spans sent and not yet known to be processed; when they are all in
    // use, the server is waited for once and they free up.
    SPAN_ROOM = 16
};

struct RequestSpan
{
    unsigned long first;
    unsigned long last; // 0 while the span is open
};

// Written only by the calls below and the handler.
static Display *spanDisplay;
static RequestSpan spans[SPAN_ROOM];
static int spanCount;
static int (*passOn)(Display *, XErrorEvent *);

static int InSpan(unsigned long serial)
{
    for (int i = 0; i < spanCount; i++)
        if (serial >= spans[i].first && (spans[i].last == 0 || serial <= spans[i].last))
            return 1;
    return 0;
}

// Spans whose every request the server has dealt with can raise nothing more.
static void ForgetProcessed(Display *display)
{
    unsigned long done = LastKnownRequestProcessed(display);
    int kept = 0;
    for (int i = 0; i < spanCount; i++)
        if (spans[i].last == 0 || spans[i].last > done)
            spans[kept++] = spans[i];
    spanCount = kept;
}

static int CatchUnwaited(Display *display, XErrorEvent *event)
{
    if (display == spanDisplay && InSpan(event->serial))
    {
        X11DiagnoseXError(display, event);
        return 0;
    }
    return passOn ? passOn(display, event) : 0;
}

void X11BeginUnwaited(Display *display)
{
    // A trap of the layer puts its own handler in place and then this one
    // back; another client of Xlib may not, so it is put in place each time.
    int (*current)(Display *, XErrorEvent *) = XSetErrorHandler(CatchUnwaited);
    if (current != CatchUnwaited)
        passOn = current;
    if (display != spanDisplay)
    {
        spanDisplay = display;
        spanCount = 0;
    }
    ForgetProcessed(display);
    if (spanCount == SPAN_ROOM)
    {
        XSync(display, False);
        ForgetProcessed(display);
    }
    spans[spanCount].first = NextRequest(display);
    spans[spanCount].last = 0;
    spanCount++;
}

void X11EndUnwaited(Display *display)
{
    if (display != spanDisplay || spanCount == 0)
        return;
    RequestSpan &span = spans[spanCount - 1];
    span.last = NextRequest(display) - 1;
    // Nothing was sent in it: there is nothing to catch.
    if (span.last < span.first)
        spanCount--;
    XFlush(display);
}
