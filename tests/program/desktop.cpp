// The capture of sway's output is grim's PPM on a pipe; a nested compositor's
// output is its window on the X server named by QN_DESKTOP_DISPLAY, which is
// at (0, 0) on that server and as big as the output.
#include "desktop.h"

#include "support/command_output.h"
#include "support/x_test_input.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

static const DesktopKind DESKTOPS[] = {
    // name, shadow, pointer, moves, input shape, solid background, X clicks
    // follow the shape, capture
    // sway's test input goes into XWayland through XTest (headless sway has
    // no input devices), and the X server itself picks the window: sway's
    // reading of the input region is never asked.
    {"sway", 0, false, false, false, true, false, true},
    // weston passes no click beside the figure through (weston 10 and 14).
    {"weston", 32, true, false, false, true, false, true},
    {"mutter", 0, true, true, true, false, false, true},
    // KWin's output cannot be captured here: the window's own pixels stand
    // for it, and the test's input goes through XTest into XWayland.
    {"kwin", 0, false, true, true, true, true, false},
};

static std::string waylandDisplay;

const DesktopKind *ThisDesktop(void)
{
    const char *name = getenv("QN_DESKTOP");
    for (const DesktopKind &kind : DESKTOPS)
        if (name && strcmp(name, kind.name) == 0)
            return &kind;
    return nullptr;
}

// XWayland's release as the X server tells it: 24.1.6 is 12401006, 22.1.9
// (Debian 12's) 12201009.
static bool XWaylandAtLeast24_1(void)
{
    Display *display = TestDisplay();
    return display && VendorRelease(display) >= 12401000;
}

bool GivesClickThrough(const DesktopKind &desktop)
{
    return desktop.takesInputShape && XWaylandAtLeast24_1();
}

void LeaveWaylandToCaptures(void)
{
    const char *display = getenv("WAYLAND_DISPLAY");
    // Copied before the unsetenv, which may invalidate getenv's pointer. A second call finds the
    // variable gone and keeps the saved name.
    if (display)
        waylandDisplay = display;
    unsetenv("WAYLAND_DISPLAY");
}

static Display *HostDisplay(void)
{
    static Display *display = nullptr;
    // An opened connection is kept for later calls; a failed open leaves null, so the next call
    // tries again.
    if (!display && getenv("QN_DESKTOP_DISPLAY"))
        display = XOpenDisplay(getenv("QN_DESKTOP_DISPLAY"));
    return display;
}

static ScreenPixels ParsePpm(const std::string &bytes)
{
    ScreenPixels pixels;
    int width = 0, height = 0, max = 0, header = 0;
    // %n is not counted in sscanf's result, so three matches are a full header.
    if (sscanf(bytes.c_str(), "P6 %d %d %d%n", &width, &height, &max, &header) != 3 || max != 255)
        return pixels;
    header++; // the one white space after the maximum
    // A 2 x 1 picture with the header "P6 2 1 255" has its pixels from byte 11 and needs 17 bytes.
    if (width <= 0 || height <= 0 || bytes.size() < (size_t)header + 3u * width * height)
        return pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.rgb.resize((size_t)width * height);
    const unsigned char *at = (const unsigned char *)bytes.data() + header;
    for (size_t i = 0; i < pixels.rgb.size(); i++, at += 3)
        pixels.rgb[i] = (unsigned)at[0] << 16 | (unsigned)at[1] << 8 | at[2];
    return pixels;
}

ScreenPixels CaptureDesktop(void)
{
    const DesktopKind *desktop = ThisDesktop();
    if (desktop && !desktop->capturesOutput)
        return ScreenPixels();
    Display *host = HostDisplay();
    if (host)
    {
        Screen *screen = DefaultScreenOfDisplay(host);
        return GrabScreenOf(host, 0, 0, WidthOfScreen(screen), HeightOfScreen(screen));
    }
    int status = 0;
    std::string bytes = RunCommandOutput(
        "WAYLAND_DISPLAY=" + ShellQuoted(waylandDisplay) + " grim -t ppm -", &status);
    return status == 0 ? ParsePpm(bytes) : ScreenPixels();
}

bool CaptureSettledDesktop(ScreenPixels *settled, double seconds)
{
    ScreenPixels last = CaptureDesktop();
    return WaitFor(
        [&]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ScreenPixels now = CaptureDesktop();
            bool same = now.width > 0 && now.rgb == last.rgb;
            last = now;
            *settled = now;
            return same;
        },
        seconds);
}

bool WithinDither(unsigned rgb, unsigned beneath)
{
    const int DITHER = 2;
    for (int shift : {16, 8, 0})
        if (std::abs((int)((rgb >> shift) & 0xFF) - (int)((beneath >> shift) & 0xFF)) > DITHER)
            return false;
    return true;
}

bool IsShadowOf(unsigned rgb, unsigned background)
{
    const int shifts[] = {16, 8, 0};
    double factor = -1;
    for (int shift : shifts)
    {
        int have = (int)(rgb >> shift) & 0xFF, under = (int)(background >> shift) & 0xFF;
        double k = under ? (double)have / under : (have ? 2 : 1);
        if (k < 0.5 || k > 1 || (factor >= 0 && std::fabs(k - factor) * under > 2.5))
            return false;
        factor = factor < 0 ? k : factor;
    }
    return true;
}

bool IsPointerWhite(unsigned rgb)
{
    return rgb == 0xFEFEFE || rgb == 0xFFFFFF;
}

static Display *InputDisplay(void)
{
    Display *host = HostDisplay();
    return host ? host : TestDisplay();
}

void DesktopPointerTo(int x, int y)
{
    FakePointerMotion(InputDisplay(), x, y);
}

void DesktopButton(unsigned button, bool press)
{
    FakeButtonEvent(InputDisplay(), button, press);
}

void DesktopKeyHold(unsigned long keysym, int ms)
{
    FakeKeyEvent(InputDisplay(), keysym, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    FakeKeyEvent(InputDisplay(), keysym, 0);
}

void DesktopKeyTap(unsigned long keysym)
{
    DesktopKeyHold(keysym, 200);
}

void CloseThroughDesktop(Window window)
{
    const DesktopKind *desktop = ThisDesktop();
    if (desktop && strcmp(desktop->name, "sway") == 0)
    {
        int status = 0;
        // Matches by class, so the window argument plays no part here.
        RunCommandOutput("swaymsg '[class=\"Quorblenimbol\"] kill' >/dev/null", &status);
        return;
    }
    SendDeleteWindow(window);
}
