// SwapBuffers on GLX, paced to the display's refresh as on Windows: where
// the driver offers a swap interval the layer asks it for 1 and the driver
// waits; where it does not (Mesa's software rasteriser), the layer waits for
// the swap's slot itself (posix_swap_pacing.h), at the rate of RandR's
// current mode of the window's monitor. Both are settled once per window.
// Fault "DriverPacedSwaps" stands in for a driver that waits; fault
// "SwapPacing" leaves the swaps unpaced, for measuring against.
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/x11/x11_entry_points.h"
#include "platform/linux/shared/linux_wgl.h"
#include "platform/linux/shared/posix_swap_pacing.h"
#include "platform/linux/x11/glx_drawable.h"
#include "platform/linux/shared/gl_extension_list.h"
#include "platform/linux/x11/x11_diagnostics.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_imposed_size.h"
#include "platform/linux/x11/x11_refresh_rate.h"
#include "platform/linux/x11/x11_xwayland.h"

#include <GL/glx.h>

// The window whose swaps are paced, and how.
static Window pacedWindow = None;
static int driverWaits;
static LinuxSwapPacing pacing;

static int HasGlxExtension(Display *display, const char *name)
{
    return GlListHasExtension(glXQueryExtensionsString(display, DefaultScreen(display)), name);
}

// Asks the driver for a swap interval of 1; 1 when it took it, and then
// waits for the display itself.
static int AskDriverToWait(Display *display, Window window)
{
    typedef void (*SwapIntervalEXT)(Display *, GLXDrawable, int);
    typedef int (*SwapIntervalMESA)(unsigned int);
    if (HasGlxExtension(display, "GLX_EXT_swap_control"))
    {
        SwapIntervalEXT set =
            (SwapIntervalEXT)glXGetProcAddressARB((const GLubyte *)"glXSwapIntervalEXT");
        if (set)
        {
            X11BeginTrap(display);
            set(display, window, 1);
            return X11EndTrap(display) == 0;
        }
    }
    if (HasGlxExtension(display, "GLX_MESA_swap_control") && glXGetCurrentDrawable() == window)
    {
        SwapIntervalMESA set =
            (SwapIntervalMESA)glXGetProcAddressARB((const GLubyte *)"glXSwapIntervalMESA");
        return set && set(1) == 0;
    }
    return 0;
}

static void SettlePacing(Display *display, Window window)
{
    if (window == pacedWindow)
        return;
    pacedWindow = window;
    driverWaits = PlatformFaultActive("DriverPacedSwaps") || AskDriverToWait(display, window);
    if (!driverWaits)
        PosixStartPacing(&pacing, PosixSwapPeriod(X11RefreshMilliHertz(display, window)));
}

BOOL GlxSwapBuffers(HDC dc)
{
    Display *display = X11Display();
    Window window = GlxWindowOfDC(dc);
    if (!display || !window || !GlxFormatOfDC(dc))
        return FALSE;
    X11DiagnoseGlError();
    SettlePacing(display, window);
    X11ApplyWindowAlpha(window);
    if (!driverWaits && !PlatformFaultActive("SwapPacing"))
        PosixWaitForSwapSlot(&pacing);
    glXSwapBuffers(display, window);
    X11NoteFramePresented(X11FindWindow(window));
    return TRUE;
}
