// The offscreen render target: a WGL pbuffer of the viewport size with its
// own DC and OpenGL context, and the rectangle texture of the window context
// through which its colour is shown. Every frame is drawn into it; its depth
// shapes the window and its colour fills it.
#pragma once
#include "platform/wgl.h"

#include <stdint.h>

// The eight WGL extension functions the target needs, in the order they are
// fetched. Written only by LoadPbufferEntryPoints, once per run.
struct PbufferEntryPoints
{
    PFNWGLCHOOSEPIXELFORMATARBPROC choosePixelFormat;
    PFNWGLCREATEPBUFFERARBPROC createPbuffer;
    PFNWGLGETPBUFFERDCARBPROC getPbufferDC;
    PFNWGLRELEASEPBUFFERDCARBPROC releasePbufferDC;
    PFNWGLDESTROYPBUFFERARBPROC destroyPbuffer;
    PFNWGLQUERYPBUFFERARBPROC queryPbuffer;
    PFNWGLBINDTEXIMAGEARBPROC bindTexImage;
    PFNWGLRELEASETEXIMAGEARBPROC releaseTexImage;
};

extern PbufferEntryPoints g_pbufferEntryPoints;

struct OffscreenTarget
{
    HPBUFFERARB pbuffer;     // null while no target exists
    HDC dc;                  // the pbuffer's DC
    HGLRC context;           // made on that DC; the program shares no objects with the window's
    int32_t texture;         // the rectangle texture's name; -1 until taken
    int32_t nextTextureName; // where the texture's name is taken from; 1 at start
};

// Written only by CreateOffscreenTarget and DestroyOffscreenTarget; RenderFrame
// reads it.
extern OffscreenTarget g_offscreenTarget;

// What the target asks of its pixel format (integer and float lists) and of
// its pbuffer: WGL attribute lists, each ending in 0.
extern const int TARGET_FORMAT_ATTRIBUTES[];
extern const FLOAT TARGET_FORMAT_FLOAT_ATTRIBUTES[];
extern const int TARGET_PBUFFER_ATTRIBUTES[];

// Fetches the eight entry points with the window context current. 0 after the
// message naming the first one missing; the ones after it stay unfetched.
int LoadPbufferEntryPoints(void);

// Makes the target anew at the viewport size, called with the window context
// current. 1: the window context is current again. 0: the message is shown,
// the window is killed and no target exists.
int CreateOffscreenTarget(void);

// Takes the target down; does nothing when none exists. The texture keeps its
// name and image.
void DestroyOffscreenTarget(void);
