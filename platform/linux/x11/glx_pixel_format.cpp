// GDI pixel formats and WGL_ARB_pixel_format on GLX framebuffer configs.
#include "platform/linux/x11/glx_pixel_format.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/x11/glx_drawable.h"
#include "platform/linux/shared/linux_wgl.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/wgl_ext.h"
#include "platform/linux/x11/x11_diagnostics.h"
#include "platform/linux/x11/x11_start_failure.h"

#include <X11/Xutil.h>
#include <limits.h>
#include <stdlib.h>

// WGL_ARB_pixel_format names that the shared header does not need.
#define WGL_DRAW_TO_WINDOW_ARB 0x2001
#define WGL_SUPPORT_OPENGL_ARB 0x2010
#define WGL_DOUBLE_BUFFER_ARB 0x2011
#define WGL_PIXEL_TYPE_ARB 0x2013
#define WGL_COLOR_BITS_ARB 0x2014
#define WGL_STENCIL_BITS_ARB 0x2023
#define WGL_TYPE_RGBA_ARB 0x202B
#define WGL_BIND_TO_TEXTURE_RGB_ARB 0x2070
#define WGL_BIND_TO_TEXTURE_RECTANGLE_RGB_NV 0x20A0
#define WGL_BIND_TO_TEXTURE_RECTANGLE_DEPTH_NV 0x20A4

// ============================================================================
// Configs and format numbers
// ============================================================================

static GLXFBConfig *ScreenConfigs(Display *display, int *count)
{
    *count = 0;
    GLXFBConfig *configs = glXGetFBConfigs(display, DefaultScreen(display), count);
    if (!configs)
        *count = 0;
    return configs;
}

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

int GlxConfigAttribute(Display *display, GLXFBConfig config, int attribute)
{
    int value = 0;
    if (glXGetFBConfigAttrib(display, config, attribute, &value) != Success)
        return 0;
    return value;
}

// ============================================================================
// Window pixel formats (GDI)
// ============================================================================

static VisualID WindowVisual(Display *display, Window window)
{
    XWindowAttributes attributes;
    X11BeginTrap(display);
    Status ok = XGetWindowAttributes(display, window, &attributes);
    if (X11EndTrap(display) || !ok || !attributes.visual)
        return 0;
    return XVisualIDFromVisual(attributes.visual);
}

static int DrawsOnWindow(Display *display, GLXFBConfig config, VisualID visual)
{
    return (GlxConfigAttribute(display, config, GLX_DRAWABLE_TYPE) & GLX_WINDOW_BIT) &&
           (GlxConfigAttribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) &&
           (VisualID)GlxConfigAttribute(display, config, GLX_VISUAL_ID) == visual;
}

static int Shortfall(int have, int want)
{
    return have >= want ? 0 : want - have;
}

static int Excess(int have, int want)
{
    return have > want ? have - want : 0;
}

// Lower is closer to the descriptor: the depth and stencil asked for count
// first, then nothing extra (multisampling, accumulation, slow configs).
static long WindowFormatDistance(Display *display, GLXFBConfig config,
                                 const PIXELFORMATDESCRIPTOR *descriptor)
{
    int depth = GlxConfigAttribute(display, config, GLX_DEPTH_SIZE);
    int stencil = GlxConfigAttribute(display, config, GLX_STENCIL_SIZE);
    long distance = 1000000L * Shortfall(depth, descriptor->cDepthBits) +
                    10000L * Shortfall(stencil, descriptor->cStencilBits);
    distance += 100L * (GlxConfigAttribute(display, config, GLX_SAMPLES) +
                        GlxConfigAttribute(display, config, GLX_ACCUM_RED_SIZE));
    distance += 100L * (GlxConfigAttribute(display, config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG);
    distance += Excess(depth, descriptor->cDepthBits) + Excess(stencil, descriptor->cStencilBits);
    return distance;
}

int ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor)
{
    if (PlatformFaultActive("ChoosePixelFormat") || !descriptor)
        return 0;
    Display *display = X11Display();
    Window window = GlxWindowOfDC(dc);
    if (!display || !window)
        return 0;
    VisualID visual = WindowVisual(display, window);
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
        long distance = WindowFormatDistance(display, configs[i], descriptor);
        if (distance < bestDistance)
        {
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

BOOL SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *)
{
    if (PlatformFaultActive("SetPixelFormat"))
        return FALSE;
    Display *display = X11Display();
    Window window = GlxWindowOfDC(dc);
    if (!display || !window)
        return FALSE;
    // A window takes its pixel format once; only the same one may be set again.
    int current = GlxFormatOfDC(dc);
    if (current)
        return current == format;
    GLXFBConfig config = GlxConfigOfFormat(display, format);
    int fits = config && DrawsOnWindow(display, config, WindowVisual(display, window));
    X11DiagnoseFailure(!fits, "SetPixelFormat", "format %d does not draw on the window", format);
    if (!fits)
        return FALSE;
    GlxSetFormatOfDC(dc, format);
    return TRUE;
}

// ============================================================================
// WGL_ARB_pixel_format
// ============================================================================

// What an attribute list asks of a format. -1: not asked.
struct FormatRequest
{
    int drawToPbuffer;
    int drawToWindow;
    int doubleBuffer;
    int colourBits;
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
    int bindsDepth; // a depth texture needs a depth buffer to copy from
};

static int TakeAttribute(FormatRequest *request, int attribute, int value)
{
    switch (attribute)
    {
    case WGL_DRAW_TO_PBUFFER_ARB:
        request->drawToPbuffer = value != 0;
        return 1;
    case WGL_DRAW_TO_WINDOW_ARB:
        request->drawToWindow = value != 0;
        return 1;
    case WGL_DOUBLE_BUFFER_ARB:
        request->doubleBuffer = value != 0;
        return 1;
    case WGL_COLOR_BITS_ARB:
        request->colourBits = value;
        return 1;
    case WGL_RED_BITS_ARB:
        request->redBits = value;
        return 1;
    case WGL_GREEN_BITS_ARB:
        request->greenBits = value;
        return 1;
    case WGL_BLUE_BITS_ARB:
        request->blueBits = value;
        return 1;
    case WGL_ALPHA_BITS_ARB:
        request->alphaBits = value;
        return 1;
    case WGL_DEPTH_BITS_ARB:
        request->depthBits = value;
        return 1;
    case WGL_STENCIL_BITS_ARB:
        request->stencilBits = value;
        return 1;
    case WGL_SUPPORT_OPENGL_ARB:
        return value != 0;
    case WGL_PIXEL_TYPE_ARB:
        return value == WGL_TYPE_RGBA_ARB;
    // The colour and depth of any RGBA pbuffer can become a texture's image,
    // because the layer copies them inside GL (glx_pbuffer.cpp).
    case WGL_BIND_TO_TEXTURE_RGB_ARB:
    case WGL_BIND_TO_TEXTURE_RGBA_ARB:
    case WGL_BIND_TO_TEXTURE_RECTANGLE_RGB_NV:
    case WGL_BIND_TO_TEXTURE_RECTANGLE_RGBA_NV:
        if (value)
            request->drawToPbuffer = 1;
        return 1;
    case WGL_BIND_TO_TEXTURE_DEPTH_NV:
    case WGL_BIND_TO_TEXTURE_RECTANGLE_DEPTH_NV:
        if (value)
        {
            request->drawToPbuffer = 1;
            request->bindsDepth = 1;
        }
        return 1;
    default:
        return 0;
    }
}

static int ParseRequest(const int *intAttributes, const FLOAT *floatAttributes,
                        FormatRequest *request)
{
    FormatRequest none = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0};
    *request = none;
    for (const int *a = intAttributes; a && a[0]; a += 2)
        if (!TakeAttribute(request, a[0], a[1]))
            return 0;
    for (const FLOAT *a = floatAttributes; a && a[0] != 0.0f; a += 2)
        if (!TakeAttribute(request, (int)a[0], (int)a[1]))
            return 0;
    return 1;
}

static int HasFlag(int asked, int has)
{
    return asked < 0 || (asked != 0) == (has != 0);
}

static int HasAtLeast(int asked, int has)
{
    return asked < 0 || has >= asked;
}

static int MatchesRequest(Display *display, GLXFBConfig config, const FormatRequest *request)
{
    int drawable = GlxConfigAttribute(display, config, GLX_DRAWABLE_TYPE);
    int depth = GlxConfigAttribute(display, config, GLX_DEPTH_SIZE);
    return (GlxConfigAttribute(display, config, GLX_RENDER_TYPE) & GLX_RGBA_BIT) &&
           HasFlag(request->drawToPbuffer, drawable & GLX_PBUFFER_BIT) &&
           HasFlag(request->drawToWindow, drawable & GLX_WINDOW_BIT) &&
           HasFlag(request->doubleBuffer, GlxConfigAttribute(display, config, GLX_DOUBLEBUFFER)) &&
           HasAtLeast(request->colourBits, GlxConfigAttribute(display, config, GLX_BUFFER_SIZE)) &&
           HasAtLeast(request->redBits, GlxConfigAttribute(display, config, GLX_RED_SIZE)) &&
           HasAtLeast(request->greenBits, GlxConfigAttribute(display, config, GLX_GREEN_SIZE)) &&
           HasAtLeast(request->blueBits, GlxConfigAttribute(display, config, GLX_BLUE_SIZE)) &&
           HasAtLeast(request->alphaBits, GlxConfigAttribute(display, config, GLX_ALPHA_SIZE)) &&
           HasAtLeast(request->depthBits, depth) && (!request->bindsDepth || depth > 0) &&
           HasAtLeast(request->stencilBits, GlxConfigAttribute(display, config, GLX_STENCIL_SIZE));
}

// Lower sorts first. Double-buffered configs lead unless the list asked
// otherwise: with the software rasteriser on a 24-bit display a single-
// buffered pbuffer with alpha fails with BadMatch at its first flush, while
// double-buffered ones work on every depth. Then the fewest surplus bits.
static long PbufferFormatRank(Display *display, GLXFBConfig config, const FormatRequest *request)
{
    long rank = GlxConfigAttribute(display, config, GLX_DOUBLEBUFFER) ? 0 : 100000000L;
    rank += 1000000L * (GlxConfigAttribute(display, config, GLX_CONFIG_CAVEAT) == GLX_SLOW_CONFIG);
    rank += 10000L * (GlxConfigAttribute(display, config, GLX_SAMPLES) +
                      GlxConfigAttribute(display, config, GLX_ACCUM_RED_SIZE));
    rank += Excess(GlxConfigAttribute(display, config, GLX_BUFFER_SIZE),
                   request->colourBits > 0 ? request->colourBits : 0);
    rank += Excess(GlxConfigAttribute(display, config, GLX_DEPTH_SIZE),
                   request->depthBits > 0 ? request->depthBits : 0);
    rank += Excess(GlxConfigAttribute(display, config, GLX_STENCIL_SIZE),
                   request->stencilBits > 0 ? request->stencilBits : 0);
    return rank;
}

BOOL WINAPI wglChoosePixelFormatARB(HDC dc, const int *intAttributes, const FLOAT *floatAttributes,
                                    UINT maxFormats, int *formats, UINT *formatCount)
{
    if (PlatformFaultActive("wglChoosePixelFormatARB") || !dc || !formatCount)
        return FALSE;
    FormatRequest request;
    Display *display = X11Display();
    if (!display || !ParseRequest(intAttributes, floatAttributes, &request))
        return FALSE;

    int count;
    GLXFBConfig *configs = ScreenConfigs(display, &count);
    long *ranks = (long *)malloc(sizeof(long) * (count > 0 ? count : 1));
    if (!ranks)
    {
        if (configs)
            XFree(configs);
        return FALSE;
    }
    for (int i = 0; i < count; i++)
        ranks[i] = MatchesRequest(display, configs[i], &request)
                       ? PbufferFormatRank(display, configs[i], &request)
                       : -1;
    if (configs)
        XFree(configs);

    // The best remaining answer, one at a time: ties go to the lower number.
    UINT written = 0;
    while (formats && written < maxFormats)
    {
        int best = -1;
        for (int i = 0; i < count; i++)
            if (ranks[i] >= 0 && (best < 0 || ranks[i] < ranks[best]))
                best = i;
        if (best < 0)
            break;
        formats[written++] = best + 1;
        ranks[best] = -1;
    }
    free(ranks);
    X11DiagnoseFailure(!written, "wglChoosePixelFormatARB", "no GLX config has what was asked");
    *formatCount = written;
    return TRUE;
}
