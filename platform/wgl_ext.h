// WGL_ARB_pixel_format, WGL_ARB_pbuffer, WGL_ARB_render_texture,
// WGL_NV_render_texture_rectangle and WGL_NV_render_depth_texture: the entry
// point types and the constants, by their published names and values.
#pragma once
#include "platform/win_types.h"

#ifdef _WIN32
#ifndef WGL_ARB_pbuffer
// DECLARE_HANDLE defines a struct, so a header that has already defined WGL_ARB_pbuffer, and the
// handle with it, must not meet a second definition.
DECLARE_HANDLE(HPBUFFERARB);
#endif
#else
// Pointer to an incomplete struct: callers can hold and compare it but not look inside, and
// passing another handle type fails to compile.
typedef struct LinuxPbuffer *HPBUFFERARB;
#endif

#ifndef WGL_DRAW_TO_PBUFFER_ARB
#define WGL_DRAW_TO_PBUFFER_ARB 0x202D
#endif
#ifndef WGL_DEPTH_BITS_ARB
// One name guards the group: a header that defines it must define the colour bits too.
#define WGL_DEPTH_BITS_ARB 0x2022
#define WGL_RED_BITS_ARB 0x2015
#define WGL_GREEN_BITS_ARB 0x2017
#define WGL_BLUE_BITS_ARB 0x2019
#define WGL_ALPHA_BITS_ARB 0x201B
#endif
#ifndef WGL_PBUFFER_LARGEST_ARB
#define WGL_PBUFFER_LARGEST_ARB 0x2033
#define WGL_PBUFFER_WIDTH_ARB 0x2034
#define WGL_PBUFFER_HEIGHT_ARB 0x2035
#define WGL_PBUFFER_LOST_ARB 0x2036
#endif
#ifndef WGL_BIND_TO_TEXTURE_RGBA_ARB
// Requested in the pixel format; the texture format and target below go to pbuffer creation
// instead.
#define WGL_BIND_TO_TEXTURE_RGBA_ARB 0x2071
#define WGL_TEXTURE_FORMAT_ARB 0x2072
#define WGL_TEXTURE_TARGET_ARB 0x2073
#define WGL_TEXTURE_RGBA_ARB 0x2076
#define WGL_FRONT_LEFT_ARB 0x2083
#endif
#ifndef WGL_BIND_TO_TEXTURE_RECTANGLE_RGBA_NV
#define WGL_BIND_TO_TEXTURE_RECTANGLE_RGBA_NV 0x20A1
#define WGL_TEXTURE_RECTANGLE_NV 0x20A2
#endif
#ifndef WGL_BIND_TO_TEXTURE_DEPTH_NV
#define WGL_BIND_TO_TEXTURE_DEPTH_NV 0x20A3
#define WGL_DEPTH_TEXTURE_FORMAT_NV 0x20A5
#define WGL_TEXTURE_DEPTH_COMPONENT_NV 0x20A6
#endif

// Attributes are name and value pairs ended by 0, as in {WGL_DEPTH_BITS_ARB, 24, 0}. Success can
// still mean no match, so formatCount needs checking too.
typedef BOOL(WINAPI *PFNWGLCHOOSEPIXELFORMATARBPROC)(HDC dc, const int *intAttributes,
                                                     const FLOAT *floatAttributes, UINT maxFormats,
                                                     int *formats, UINT *formatCount);
typedef HPBUFFERARB(WINAPI *PFNWGLCREATEPBUFFERARBPROC)(HDC dc, int pixelFormat, int width,
                                                        int height, const int *attributes);
typedef HDC(WINAPI *PFNWGLGETPBUFFERDCARBPROC)(HPBUFFERARB pbuffer);
// Takes the DC back from the pbuffer that gave it, before that pbuffer is destroyed.
typedef int(WINAPI *PFNWGLRELEASEPBUFFERDCARBPROC)(HPBUFFERARB pbuffer, HDC dc);
typedef BOOL(WINAPI *PFNWGLDESTROYPBUFFERARBPROC)(HPBUFFERARB pbuffer);
typedef BOOL(WINAPI *PFNWGLQUERYPBUFFERARBPROC)(HPBUFFERARB pbuffer, int attribute, int *value);
typedef BOOL(WINAPI *PFNWGLBINDTEXIMAGEARBPROC)(HPBUFFERARB pbuffer, int buffer);
// Ends a bind; needed before the pbuffer is drawn to again.
typedef BOOL(WINAPI *PFNWGLRELEASETEXIMAGEARBPROC)(HPBUFFERARB pbuffer, int buffer);
