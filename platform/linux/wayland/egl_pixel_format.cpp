// GDI pixel formats and WGL_ARB_pixel_format on EGL configs. A window's
// pixels outside its region must be transparent, so a window format has
// alpha wherever a config with alpha fits.
#include "platform/linux/wayland/egl_pixel_format.h"

#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/gl_pixel_format.h"
#include "platform/linux/shared/linux_device_context.h"
#include "platform/linux/shared/linux_start_failure.h"
#include "platform/linux/wayland/wl_diagnostics.h"
#include "platform/linux/wayland/wl_display.h"
#include "platform/linux/wayland/wl_entry_points.h"

#include <EGL/eglext.h>
#include <limits.h>
#include <stdlib.h>

// Opens EGL once on the Wayland connection, keeps its configs in a fixed table and answers pixel
// format requests from it. TraitsOf turns a config into the form the shared choosing code reads.
// Window formats are scored one config at a time, while the ARB entry point hands over the whole
// list. EglDisplay fills the static display and table, so it has to run before anything reads
// them.
enum
{
    // Limits what eglGetConfigs writes and also sizes the traits array in EglChoosePixelFormatARB.
    // Configs beyond it get no format number.
    MAX_CONFIGS = 512
};

// Set only once every step of EglDisplay has succeeded; until then it stays EGL_NO_DISPLAY and
// configCount stays 0.
static EGLDisplay display = EGL_NO_DISPLAY;
static EGLConfig configs[MAX_CONFIGS];
static int configCount;

// ---- The display and its configs --------------------------------------------

EGLDisplay EglDisplay(void)
{
    static int tried;
    if (tried)
        return display;
    // Marked before the work, so a failure is remembered too: later calls return EGL_NO_DISPLAY
    // without trying or reporting again.
    tried = 1;
    wl_display *connection = WlGlobal()->display;
    if (!connection)
        return EGL_NO_DISPLAY;
    EGLDisplay made = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, connection, 0);
    WlDiagnoseFailure(made == EGL_NO_DISPLAY, "eglGetPlatformDisplay", "EGL error 0x%04X",
                      eglGetError());
    // Each step runs only if the one before it succeeded, and each diagnosis names only the step
    // that failed.
    int initialized = made != EGL_NO_DISPLAY && eglInitialize(made, 0, 0);
    WlDiagnoseFailure(made != EGL_NO_DISPLAY && !initialized, "eglInitialize", "EGL error 0x%04X",
                      eglGetError());
    // EGL's default API is OpenGL ES, so desktop OpenGL has to be bound before contexts are
    // created.
    int bound = initialized && eglBindAPI(EGL_OPENGL_API);
    WlDiagnoseFailure(initialized && !bound, "eglBindAPI",
                      "EGL error 0x%04X: no desktop OpenGL on EGL", eglGetError());
    if (!bound)
    {
        LinuxReportStartFailure("compositor \"%s\" has no EGL with OpenGL (OpenGL on Wayland)",
                                WlDisplayName());
        return EGL_NO_DISPLAY;
    }
    EGLint count = 0;
    // A failed listing leaves the display usable but without formats, so every format number is
    // then refused.
    if (!eglGetConfigs(made, configs, MAX_CONFIGS, &count))
        count = 0;
    configCount = count;
    display = made;
    return display;
}

EGLConfig EglConfigOfFormat(int format)
{
    // EglDisplay is called first because it sets configCount. With 40 configs, formats 1 to 40 are
    // valid: 1 gives configs[0] and 40 gives configs[39]; 0 and 41 give null.
    if (EglDisplay() == EGL_NO_DISPLAY || format < 1 || format > configCount)
        return 0;
    return configs[format - 1];
}

static int Attribute(EGLConfig config, EGLint attribute)
{
    EGLint value = 0;
    // Reads the static display directly, so EglDisplay must have succeeded before. A failed query
    // counts as 0.
    return eglGetConfigAttrib(display, config, attribute, &value) ? value : 0;
}

// What the config offers, as the shared choices read it. Pbuffers here are
// framebuffer images drawn by a context without a surface, so every config
// that renders desktop GL draws on one; window surfaces are double-buffered.
static LinuxFormatTraits TraitsOf(EGLConfig config)
{
    LinuxFormatTraits t;
    int renders = (Attribute(config, EGL_RENDERABLE_TYPE) & EGL_OPENGL_BIT) != 0;
    // A config that cannot render desktop GL, or whose colour buffer is luminance, does not count
    // as RGBA.
    t.rgba = renders && Attribute(config, EGL_COLOR_BUFFER_TYPE) == EGL_RGB_BUFFER;
    // The fault makes every config unfit for windows, while pbuffers can still use them.
    t.drawsOnWindow = (Attribute(config, EGL_SURFACE_TYPE) & EGL_WINDOW_BIT) != 0 &&
                      !PlatformFaultActive("EglWindowConfigs");
    t.drawsOnPbuffer = renders;
    t.doubleBuffer = 1;
    t.bufferBits = Attribute(config, EGL_BUFFER_SIZE);
    t.redBits = Attribute(config, EGL_RED_SIZE);
    t.greenBits = Attribute(config, EGL_GREEN_SIZE);
    t.blueBits = Attribute(config, EGL_BLUE_SIZE);
    t.alphaBits = Attribute(config, EGL_ALPHA_SIZE);
    t.depthBits = Attribute(config, EGL_DEPTH_SIZE);
    t.stencilBits = Attribute(config, EGL_STENCIL_SIZE);
    t.samples = Attribute(config, EGL_SAMPLES);
    t.accumBits = 0;
    t.slow = Attribute(config, EGL_CONFIG_CAVEAT) == EGL_SLOW_CONFIG;
    return t;
}

// ---- Window pixel formats (GDI) ---------------------------------------------

static int DrawsOnWindow(const LinuxFormatTraits *t)
{
    // Exactly 8 bits a colour: a config with 10-bit red is refused. Alpha is not tested here,
    // since its absence only costs distance in EglChoosePixelFormat.
    return t->rgba && t->drawsOnWindow && t->redBits == 8 && t->greenBits == 8 && t->blueBits == 8;
}

int EglChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR *descriptor)
{
    if (PlatformFaultActive("ChoosePixelFormat") || !descriptor || !dc || !dc->window ||
        EglDisplay() == EGL_NO_DISPLAY)
        return 0;
    int best = 0;
    // Any distance below LONG_MAX beats this start value, so the first config that fits is taken
    // until a nearer one turns up.
    long bestDistance = LONG_MAX;
    for (int i = 0; i < configCount; i++)
    {
        LinuxFormatTraits traits = TraitsOf(configs[i]);
        if (!DrawsOnWindow(&traits))
            continue;
        long distance = GlWindowFormatDistance(&traits, descriptor);
        // Without alpha the compositor would show the pixels outside the
        // window's region.
        if (traits.alphaBits != 8)
            distance += 100000000L;
        // Strictly less, so of equally near configs the one listed first wins.
        if (distance < bestDistance)
        {
            // Format numbers start at 1, which leaves 0 to mean that none was found.
            best = i + 1;
            bestDistance = distance;
        }
    }
    WlDiagnoseFailure(!best, "ChoosePixelFormat", "none of %d EGL configs draws on a window",
                      configCount);
    if (!best)
        LinuxReportStartFailure("compositor \"%s\" has no EGL config OpenGL draws on in a window "
                                "with 8-bit RGB colour",
                                WlDisplayName());
    return best;
}

BOOL EglSetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR *)
{
    if (PlatformFaultActive("SetPixelFormat") || !dc || !dc->window)
        return FALSE;
    // A window takes its pixel format once; only the same one may be set again.
    if (dc->pixelFormat)
        return dc->pixelFormat == format;
    EGLConfig config = EglConfigOfFormat(format);
    LinuxFormatTraits traits;
    // The traits are filled only for a real config; the checks below test config first and so
    // never read them unset.
    if (config)
        traits = TraitsOf(config);
    WlDiagnoseFailure(!config || !DrawsOnWindow(&traits), "SetPixelFormat",
                      "format %d does not draw on a window", format);
    if (!config || !DrawsOnWindow(&traits))
        return FALSE;
    dc->pixelFormat = format;
    return TRUE;
}

// ---- WGL_ARB_pixel_format ---------------------------------------------------

BOOL WINAPI EglChoosePixelFormatARB(HDC dc, const int *intAttributes, const FLOAT *floatAttributes,
                                    UINT maxFormats, int *formats, UINT *formatCount)
{
    if (PlatformFaultActive("wglChoosePixelFormatARB") || !dc || !formatCount ||
        EglDisplay() == EGL_NO_DISPLAY)
        return FALSE;
    // Entry i describes configs[i], so position i in this array stands for format i + 1.
    LinuxFormatTraits traits[MAX_CONFIGS];
    for (int i = 0; i < configCount; i++)
        traits[i] = TraitsOf(configs[i]);
    int chosen = GlChoosePixelFormats(traits, configCount, intAttributes, floatAttributes,
                                      maxFormats, formats, formatCount);
    // Finding no match is not a failure of the call: it still returns TRUE with a count of 0, and
    // only the diagnosis tells of it.
    WlDiagnoseFailure(chosen && !*formatCount, "wglChoosePixelFormatARB",
                      "none of %d EGL configs has the attributes asked for", configCount);
    return chosen ? TRUE : FALSE;
}
