// The records behind the GL handles the program holds, the layer's own
// whichever window system's GL binding made them: HGLRC is a LinuxGLContext,
// HPBUFFERARB a LinuxPbuffer. Each binding (x11/glx_*, wayland/egl_*) embeds
// one as `handle` in its own context or pbuffer record, points `systemPart`
// back at that record and hands out the handle's address; nothing else of
// the layer reads them.
#pragma once

struct LinuxGLContext
{
    void *systemPart; // the binding's own context record
};

struct LinuxPbuffer
{
    void *systemPart; // the binding's own pbuffer record
};
