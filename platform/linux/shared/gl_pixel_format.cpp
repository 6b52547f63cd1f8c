// GDI pixel formats and WGL_ARB_pixel_format over a binding's list of
// configs (see gl_pixel_format.h).
#include "platform/linux/shared/gl_pixel_format.h"

#include "platform/wgl_ext.h"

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
long GlWindowFormatDistance(const LinuxFormatTraits *config,
                            const PIXELFORMATDESCRIPTOR *descriptor)
{
    long distance = 1000000L * Shortfall(config->depthBits, descriptor->cDepthBits) +
                    10000L * Shortfall(config->stencilBits, descriptor->cStencilBits);
    distance += 100L * (config->samples + config->accumBits);
    distance += 100L * config->slow;
    distance += Excess(config->depthBits, descriptor->cDepthBits) +
                Excess(config->stencilBits, descriptor->cStencilBits);
    return distance;
}

// ---- WGL_ARB_pixel_format ---------------------------------------------------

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
    // The colour and depth of any RGBA pbuffer can become a texture's image:
    // the layer draws them into textures or copies them inside GL.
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

static int MatchesRequest(const LinuxFormatTraits *c, const FormatRequest *request)
{
    return c->rgba && HasFlag(request->drawToPbuffer, c->drawsOnPbuffer) &&
           HasFlag(request->drawToWindow, c->drawsOnWindow) &&
           HasFlag(request->doubleBuffer, c->doubleBuffer) &&
           HasAtLeast(request->colourBits, c->bufferBits) &&
           HasAtLeast(request->redBits, c->redBits) &&
           HasAtLeast(request->greenBits, c->greenBits) &&
           HasAtLeast(request->blueBits, c->blueBits) &&
           HasAtLeast(request->alphaBits, c->alphaBits) &&
           HasAtLeast(request->depthBits, c->depthBits) &&
           (!request->bindsDepth || c->depthBits > 0) &&
           HasAtLeast(request->stencilBits, c->stencilBits);
}

// Lower sorts first. Double-buffered configs lead unless the list asked
// otherwise: with the software rasteriser on a 24-bit display a single-
// buffered GLX pbuffer with alpha fails with BadMatch at its first flush,
// while double-buffered ones work on every depth. Then the fewest surplus bits.
static long PbufferFormatRank(const LinuxFormatTraits *c, const FormatRequest *request)
{
    long rank = c->doubleBuffer ? 0 : 100000000L;
    rank += 1000000L * c->slow;
    rank += 10000L * (c->samples + c->accumBits);
    rank += Excess(c->bufferBits, request->colourBits > 0 ? request->colourBits : 0);
    rank += Excess(c->depthBits, request->depthBits > 0 ? request->depthBits : 0);
    rank += Excess(c->stencilBits, request->stencilBits > 0 ? request->stencilBits : 0);
    return rank;
}

int GlChoosePixelFormats(const LinuxFormatTraits *configs, int count, const int *intAttributes,
                         const FLOAT *floatAttributes, UINT maxFormats, int *formats,
                         UINT *formatCount)
{
    FormatRequest request;
    if (!ParseRequest(intAttributes, floatAttributes, &request))
        return 0;
    long *ranks = (long *)malloc(sizeof(long) * (count > 0 ? count : 1));
    if (!ranks)
        return 0;
    for (int i = 0; i < count; i++)
        ranks[i] =
            MatchesRequest(&configs[i], &request) ? PbufferFormatRank(&configs[i], &request) : -1;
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
    *formatCount = written;
    return 1;
}

// ---- WGL_ARB_pbuffer's attribute list ---------------------------------------

static int TakePbufferAttribute(LinuxPbufferRequest *request, int attribute, int value)
{
    switch (attribute)
    {
    case WGL_TEXTURE_FORMAT_ARB:
        request->textureFormat = value;
        return value == WGL_TEXTURE_RGBA_ARB || value == WGL_TEXTURE_RGB_ARB ||
               value == WGL_NO_TEXTURE_ARB;
    case WGL_TEXTURE_TARGET_ARB:
        request->textureTarget = value;
        return value == WGL_TEXTURE_RECTANGLE_NV || value == WGL_TEXTURE_2D_ARB ||
               value == WGL_NO_TEXTURE_ARB;
    case WGL_DEPTH_TEXTURE_FORMAT_NV:
        return value == WGL_TEXTURE_DEPTH_COMPONENT_NV || value == WGL_NO_TEXTURE_NV;
    case WGL_MIPMAP_TEXTURE_ARB:
        return value == 0;
    case WGL_PBUFFER_LARGEST_ARB:
        request->largest = value != 0;
        return 1;
    default:
        return 0;
    }
}

int GlParsePbufferAttributes(const int *attributes, LinuxPbufferRequest *request)
{
    request->textureFormat = WGL_NO_TEXTURE_ARB;
    request->textureTarget = WGL_NO_TEXTURE_ARB;
    request->largest = 0;
    for (const int *a = attributes; a && a[0]; a += 2)
        if (!TakePbufferAttribute(request, a[0], a[1]))
            return 0;
    // A texture format without a target (or the reverse) cannot be bound.
    return (request->textureFormat == WGL_NO_TEXTURE_ARB) ==
           (request->textureTarget == WGL_NO_TEXTURE_ARB);
}
