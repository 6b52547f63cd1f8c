// SwapBuffers for a GL that renders in software (Mesa's llvmpipe and
// softpipe): EGL would copy each picture into a wl_shm buffer of its own on
// the CPU anyway, so the layer reads the picture back itself and copies it
// into buffers of its own, the region applied as alpha on the way
// (region_alpha_pixels.h). That spares the GL pass of GlApplyRegionAlpha,
// which a software rasteriser pays for pixel by pixel. A GL on a GPU keeps
// the pass and EGL's own swap: its buffers stay on the GPU.
// Fault "ShmFrames" makes the layer take the GPU's way on any renderer.
#pragma once
#include "platform/linux/wayland/wl_window.h"

struct EglShmFrames;

// Whether the current context's renderer is one of Mesa's software ones
// (and the fault is not set): asked once, at the first swap of the run.
int EglPresentsThroughShm(void);

// Reads the window's picture (its context current on it), applies its
// region and commits it to its surface (with whatever frame callback was
// asked before). FALSE when no buffer can be had within waitMs (what is
// left of the swap's one wait).
BOOL EglPresentShmFrame(LinuxWindow *window, int waitMs);

// Frees the window's buffers (the surface is going).
void EglFreeShmFrames(LinuxWindowSurface *surface);
