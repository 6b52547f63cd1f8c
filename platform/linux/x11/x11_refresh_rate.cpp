// RandR 1.3's screen resources: the CRTCs, their current modes, and a mode's
// rate from its dot clock and totals.
#include "platform/linux/x11/x11_refresh_rate.h"

#include "platform/linux/x11/x11_display.h"

#include <X11/extensions/Xrandr.h>
#include <stdio.h>
#include <string.h>

// XRRGetScreenResourcesCurrent came with RandR 1.3, so 1.2 is refused and 2.0 passes.
static int HasRandr13(Display *display)
{
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    return XRRQueryExtension(display, &eventBase, &errorBase) &&
           XRRQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 3));
}

static int ModeMilliHertz(const XRRScreenResources *resources, RRMode id)
{
    for (int i = 0; i < resources->nmode; i++)
    {
        const XRRModeInfo *mode = &resources->modes[i];
        if (mode->id != id)
            continue;
        // A doublescan mode sends each line twice, and an interlaced one sends half the lines in
        // each field, so the rate of the latter counts fields.
        double lines = (double)mode->vTotal;
        if (mode->modeFlags & RR_DoubleScan)
            lines *= 2;
        if (mode->modeFlags & RR_Interlace)
            lines /= 2;
        if (!mode->hTotal || lines <= 0)
            return 0;
        // Thousandths of a hertz, rounded to nearest: a dot clock of 148500000 with totals of 2200
        // and 1125 gives 60000.
        return (int)(mode->dotClock * 1000.0 / (mode->hTotal * lines) + 0.5);
    }
    return 0;
}

// The rate of the CRTC that holds (x, y), else the fastest one's.
static int CrtcMilliHertz(Display *display, XRRScreenResources *resources, int x, int y)
{
    int fastest = 0;
    for (int i = 0; i < resources->ncrtc; i++)
    {
        XRRCrtcInfo *crtc = XRRGetCrtcInfo(display, resources, resources->crtcs[i]);
        if (!crtc)
            continue;
        // A CRTC without a mode is switched off; its rate of 0 keeps it out of both answers.
        int rate = crtc->mode != None ? ModeMilliHertz(resources, crtc->mode) : 0;
        // The right and bottom edges are exclusive: a CRTC 1920 wide at 0 holds x up to 1919, and
        // 1920 belongs to its neighbour.
        int holds = x >= crtc->x && y >= crtc->y && x < crtc->x + (int)crtc->width &&
                    y < crtc->y + (int)crtc->height;
        XRRFreeCrtcInfo(crtc);
        // Where CRTCs overlap, as on mirrored monitors, the first in the server's list decides.
        if (rate && holds)
            return rate;
        if (rate > fastest)
            fastest = rate;
    }
    return fastest;
}

int X11RefreshMilliHertz(Display *display, Window window)
{
    if (!HasRandr13(display))
        return 0;
    Window root = DefaultRootWindow(display), child = None;
    // Without a window the point stays at (-1, -1), which lies on no CRTC, so the fastest rate is
    // returned. With one, its top left corner decides.
    int x = -1, y = -1;
    X11BeginTrap(display);
    if (window != None)
        XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child);
    XRRScreenResources *resources = XRRGetScreenResourcesCurrent(display, root);
    int rate = resources ? CrtcMilliHertz(display, resources, x, y) : 0;
    if (resources)
        XRRFreeScreenResources(resources);
    // The trap spans all the requests above, so an X error in one of them turns the answer into 0.
    return X11EndTrap(display) ? 0 : rate;
}

// `ask(display, value)` on a connection of its own to $DISPLAY, closed
// again; 0 when none opens.
static int AskOwnConnection(int (*ask)(Display *display, int value), int value)
{
    Display *own = XOpenDisplay(0);
    if (!own)
        return 0;
    int answer = ask(own, value);
    XCloseDisplay(own);
    return answer;
}

// The unnamed parameter is there only to fit the signature that AskOwnConnection calls.
static int FastestRefresh(Display *display, int)
{
    return X11RefreshMilliHertz(display, None);
}

int X11FastestRefreshMilliHertz(void)
{
    return AskOwnConnection(FastestRefresh, 0);
}

// The mode named `name`, made at the screen's size when the server has none.
static RRMode RefreshMode(Display *display, XRRScreenResources *resources, int hertz)
{
    char name[64];
    int width = DisplayWidth(display, DefaultScreen(display));
    int height = DisplayHeight(display, DefaultScreen(display));
    // Size and rate are both in the name, as in "qn-1920x1080-60", so asking again finds the mode
    // made earlier.
    snprintf(name, sizeof name, "qn-%dx%d-%d", width, height, hertz);
    for (int i = 0; i < resources->nmode; i++)
        if (resources->modes[i].name && !strcmp(resources->modes[i].name, name))
            return resources->modes[i].id;
    XRRModeInfo mode = {};
    mode.width = (unsigned)width;
    mode.height = (unsigned)height;
    // The totals only have to agree with the dot clock. 1920x1080 at 60 gets 2320 and 1120 and a
    // clock of 155904000, which ModeMilliHertz turns back into 60000.
    mode.hTotal = mode.width + 400;
    mode.vTotal = mode.height + 40;
    mode.dotClock = (unsigned long)hertz * mode.hTotal * mode.vTotal; // 0: a mode without a rate
    mode.name = name;
    mode.nameLength = (unsigned)strlen(name);
    return XRRCreateMode(display, DefaultRootWindow(display), &mode);
}

// The first output takes the mode on the first CRTC. Adding a mode the
// output has already is refused by the server, which changes nothing.
static int SetFirstCrtcMode(Display *display, XRRScreenResources *resources, int hertz)
{
    if (resources->noutput < 1 || resources->ncrtc < 1)
        return 0;
    RROutput output = resources->outputs[0];
    X11BeginTrap(display);
    RRMode mode = RefreshMode(display, resources, hertz);
    XRRAddOutputMode(display, output, mode);
    X11EndTrap(display);
    // A second trap, so that a refused XRRAddOutputMode above does not count as a failure of the
    // configuration.
    X11BeginTrap(display);
    Status set = XRRSetCrtcConfig(display, resources, resources->crtcs[0], CurrentTime, 0, 0, mode,
                                  RR_Rotate_0, &output, 1);
    return !X11EndTrap(display) && set == RRSetConfigSuccess;
}

static int UseRefreshMode(Display *display, int hertz)
{
    // 0 is let through on purpose: it asks for the mode without a rate.
    if (hertz < 0 || !HasRandr13(display))
        return 0;
    X11BeginTrap(display);
    XRRScreenResources *resources =
        XRRGetScreenResourcesCurrent(display, DefaultRootWindow(display));
    // The trap is ended first in the expression, so it is closed even when no resources came back.
    int fetched = !X11EndTrap(display) && resources;
    int set = fetched && SetFirstCrtcMode(display, resources, hertz);
    if (resources)
        XRRFreeScreenResources(resources);
    return set;
}

int X11UseRefreshMode(int hertz)
{
    return AskOwnConnection(UseRefreshMode, hertz);
}
