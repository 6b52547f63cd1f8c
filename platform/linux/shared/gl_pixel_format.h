// What a binding's configs offer, as WGL pixel formats see them, and the
// choices made over them: ChoosePixelFormat's distance and
// wglChoosePixelFormatARB's match and order. Format number n is the
// binding's config n - 1, so window and pbuffer formats share one numbering,
// as on Windows.
#pragma once
#include "platform/linux/shared/linux_wgl.h"

// WGL_ARB_render_texture names that the shared header does not need.
#define WGL_MIPMAP_TEXTURE_ARB 0x2074
#define WGL_TEXTURE_RGB_ARB 0x2075
#define WGL_NO_TEXTURE_ARB 0x2077
#define WGL_TEXTURE_2D_ARB 0x207A
#define WGL_NO_TEXTURE_NV 0x20A7 // none of the depth texture formats

struct LinuxFormatTraits
{
    int rgba;           // renders RGBA
    int drawsOnWindow;  // a window may take it
    int drawsOnPbuffer; // a pbuffer may be made with it
    int doubleBuffer;
    int bufferBits; // colour bits, alpha included
    int redBits;
    int greenBits;
    int blueBits;
    int alphaBits;
    int depthBits;
    int stencilBits;
    int samples;
    int accumBits;
    int slow; // the binding flags it as slow
};

// Lower is closer to the descriptor (of configs that draw on the window).
long GlWindowFormatDistance(const LinuxFormatTraits *config,
                            const PIXELFORMATDESCRIPTOR *descriptor);

// wglChoosePixelFormatARB over `count` configs: writes up to maxFormats
// format numbers, best first, and their count. 0 for an attribute the list
// may not hold (or no memory); success with no match writes a count of 0.
int GlChoosePixelFormats(const LinuxFormatTraits *configs, int count, const int *intAttributes,
                         const FLOAT *floatAttributes, UINT maxFormats, int *formats,
                         UINT *formatCount);

// What wglCreatePbufferARB's attribute list asks for.
struct LinuxPbufferRequest
{
    int textureFormat; // WGL_TEXTURE_FORMAT_ARB; WGL_NO_TEXTURE_ARB: not bindable
    int textureTarget; // WGL_TEXTURE_TARGET_ARB
    int largest;       // WGL_PBUFFER_LARGEST_ARB
};
// 0 for an attribute or value the layer does not take, or a texture format
// without a target (or the reverse).
int GlParsePbufferAttributes(const int *attributes, LinuxPbufferRequest *request);
