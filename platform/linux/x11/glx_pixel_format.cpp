// GDI pixel formats and WGL_ARB_pixel_format on GLX framebuffer configs.
#include "platform/linux/x11/glx_pixel_format.h"
#include "platform/linux/x11/x11_entry_points.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gl_pixel_format.h"
#include "platform/linux/x11/glx_drawable.h"
#include "platform/linux/shared/linux_wgl.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/wgl_ext.h"
#include "platform/linux/x11/x11_diagnostics.h"
#include "platform/linux/x11/x11_start_failure.h"

#include <X11/Xutil.h>
#include <limits.h>
#include <stdlib.h>

// ---- Configs and format numbers ---------------------------------------------

static GLXFBConfig *ScreenConfigs(Display *display, int *count)
{
    *count = 0;
    // The caller frees the array with XFree. A null array comes with a count of 0, so loops over
    // it and range checks need no null test of their own.
    GLXFBConfig *configs = glXGetFBConfigs(display, DefaultScreen(display), count);
    if (!configs)
        *count = 0;
    return configs;
}

// A format number is a position in the screen's config list counted from 1: format 3 reads
// configs[2], and with 2 configs it gives 0. This relies on GLX listing the configs in the same
// order on each call. The config stays usable after XFree, which releases only the array.
GLXFBConfig GlxConfigOfFormat(Display *display, int format)
{
    if (!display || format < 1)
        return 0;
    int count;
    GLXFBConfig *configs = ScreenConfigs(display, &count);
    GLXFBConfig config = format <= count ? configs[format - 1] : 0;
    if (configs)
        XFree(configs);
    return config;
}

// A failed query reads as 0, so a caller cannot tell it from a value that is 0, and bit tests on
// it come out as not set.
int GlxConfigAttribute(Display *display, GLXFBConfig config, int attribute)
{
    int value = 0;
    if (glXGetFBConfigAttrib(display, config, attribute, &value) != Success)
        return 0;
    return value;
}

// ---- Window pixel formats (GDI) ---------------------------------------------

static VisualID WindowVisual(Display *display, Window window)
{
    XWindowAttributes attributes;
    X11BeginTrap(display);
    // Asking about a window that no longer exists raises an X error, which would end the program
    // by default; under the trap it becomes a visual of 0.
    Status ok = XGetWindowAttributes(display, window, &attributes);
    if (X11EndTrap(display) || !ok || !attributes.visual)
        return 0;
    return XVisualIDFromVisual(attributes.visual);
}

// The visual has to be the window's own: a window's visual is fixed when it is created, and GLX
// refuses a config with a different one.
static int DrawsOnWindow(Display *display, GLXFBConfig config, VisualID visual)
{
    return (GlxConfigAttribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) &&
           (GlxConfigAttribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) &&
           (VisualID)GlxConfigAttribute(display, config, GLX_VISUAL_ID) == visual;
}

// What the config offers, as the shared choices read it.
static LinuxFormatTraits TraitsOf(Display *display, GLXFBConfig config)
{
    int drawable = GlxConfigAttribute(display, config, GLX_DRAWABLE_TYPE);
    LinuxFormatTraits t;
    t.rgba = (GlxConfigAttribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) != 0;
    t.drawsOnWindow = (drawable & GLX_WINDOW_BIT) != 0;
    t.drawsOnPbuffer = (drawable & GLX_PBUFFER_BIT) != 0;
    t.doubleBuffer = GlxConfigAttribute(display, config, GLX_DOUBLEBUFFER);
    t.bufferBits = GlxConfigAttribute(display, config, GLX_BUFFER_SIZE);
    t.redBits = GlxConfigAttribute(display, config, GLX_RED_SIZE);
    t.greenBits = GlxConfigAttribute(display, config, GLX_GREEN_SIZE);
    t.blueBits = GlxConfigAttribute(display, config, GLX_BLUE_SIZE);
    t.alphaBits = GlxConfigAttribute(display, config, GLX_ALPHA_SIZE);
    t.depthBits = GlxConfigAttribute(display, config, GLX_DEPTH_SIZE);
    t.stencilBits = GlxConfigAttribute(display, config, GLX_STENCIL_SIZE);
    t.samples = GlxConfigAttribute(display, config, GLX_SAMPLES);
    // The red channel alone stands for the accumulation buffer; the other channels are not asked
    // for.
    t.accumBits = GlxConfigAttribute(display, config, GLX_ACCUM_RED_SIZE);
    // Only GLX_SLOW_CONFIG counts as slow; a config marked non-conformant does not.
    t.slow = GlxConfigAttribute(display, config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG;
    return t;
}

int GlxChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor)
{
    if (PlatformFaultActive("ChoosePixelFormat") || !descriptor)
        return 0;
    Display *display = X11Display();
    Window window = GlxWindowOfDC(dc);
    if (!display || !window)
        return 0;
    VisualID visual = WindowVisual(display, window);
    // Must match exactly below: a request without the flag gets no double-buffered config, however
    // near the rest is.
    int doubleBuffer = (descriptor->dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0;

    int count;
    GLXFBConfig *configs = ScreenConfigs(display, &count);
    int best = 0;
    long bestDistance = LONG_MAX;
    for (int i = 0; i < count; i++)
    {
        if (!DrawsOnWindow(display, configs[i], visual) ||
            GlxConfigAttribute(display, configs[i], GLX_DOUBLEBUFFER) != doubleBuffer)
            continue;
        LinuxFormatTraits traits = TraitsOf(display, configs[i]);
        long distance = GlWindowFormatDistance(&traits, descriptor);
        // Strictly less, so the earliest of equally near configs wins: distances 40, 12 and 12
        // give format 2. A distance of LONG_MAX is never taken.
        if (distance < bestDistance)
        {
            // Counted from 1 as GlxConfigOfFormat expects, which leaves 0 to mean that nothing was
            // found.
            best = i + 1;
            bestDistance = distance;
        }
    }
    if (configs)
        XFree(configs);
    X11DiagnoseFailure(!best, "ChoosePixelFormat", "no GLX config draws on the window's visual");
    if (!best)
        X11ReportNoWindowFormat(display);
    return best;
}

// The descriptor is ignored; the format number alone decides.
BOOL GlxSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *)
{
    if (PlatformFaultActive("SetPixelFormat"))
        return FALSE;
    Display *display = X11Display();
    Window window = GlxWindowOfDC(dc);
    if (!display || !window)
        return FALSE;
    // A window takes its pixel format once; only the same one may be set again.
    int current = GlxFormatOfDC(dc);
    // 0 can stand for a window without a format because format numbers start at 1.
    if (current)
        return current == format;
    GLXFBConfig config = GlxConfigOfFormat(display, format);
    // Checked here because the number may come from wglChoosePixelFormatARB, which does not look
    // at the window's visual.
    int fits = config && DrawsOnWindow(display, config, WindowVisual(display, window));
    X11DiagnoseFailure(!fits, "SetPixelFormat", "format %d does not draw on the window", format);
    if (!fits)
        return FALSE;
    GlxSetFormatOfDC(dc, format);
    return TRUE;
}

// ---- WGL_ARB_pixel_format ---------------------------------------------------

BOOL WINAPI wglChoosePixelFormatARB(HDC dc, const int *intAttributes, const FLOAT *floatAttributes,
                                    UINT maxFormats, int *formats, UINT *formatCount)
{
    // The DC is only tested for null; the search covers all configs of the screen, including those
    // that draw on pbuffers alone.
    if (PlatformFaultActive("wglChoosePixelFormatARB") || !dc || !formatCount)
        return FALSE;
    Display *display = X11Display();
    if (!display)
        return FALSE;
    int count;
    GLXFBConfig *configs = ScreenConfigs(display, &count);
    // Room for at least one entry, since malloc of 0 bytes may return null, and an empty config
    // list would then look like a lack of memory.
    LinuxFormatTraits *traits =
        (LinuxFormatTraits *)malloc(sizeof(LinuxFormatTraits) * (count > 0 ? count : 1));
    // Filled in config order, so that traits[i] describes format i + 1.
    for (int i = 0; traits && i < count; i++)
        traits[i] = TraitsOf(display, configs[i]);
    // The traits are plain values, so the config array can go before the choice is made.
    if (configs)
        XFree(configs);
    // If the allocation failed, the choice is skipped and formatCount stays as the caller left it.
    int chosen = traits && GlChoosePixelFormats(traits, count, intAttributes, floatAttributes,
                                                maxFormats, formats, formatCount);
    free(traits);
    if (!chosen)
        return FALSE;
    // Finding no match is still a success: the caller gets TRUE with a count of 0, and only the
    // diagnosis tells of it.
    X11DiagnoseFailure(!*formatCount, "wglChoosePixelFormatARB",
                       "no GLX config has what was asked");
    return TRUE;
}
