// The layer's fault switch: tests name a platform call that must fail (or a
// pbuffer that must report itself lost; "DPMSPowerDown": a server whose DPMS
// is on and powers the monitor off after 2 s idle). It is also how the
// layer's choices are made for tests and for the frame tool
// (tools/frame_timer), which measures one choice against another:
// "PbufferFramebuffer" backs a pbuffer with the GLX pbuffer and its copy
// instead of the framebuffer; "RasteriserThreads" leaves Mesa's own count of
// rasteriser threads; "SwapPacing" leaves the swaps unpaced (the frames as
// fast as they come); "DriverPacedSwaps" stands in for a driver that waits
// for the display itself, so the layer adds no wait; "ShmFrames" makes a
// Wayland window with a software GL present as with a GPU's (the GL pass and
// EGL's swap); "EglWindowConfigs" takes every EGL config as one that draws
// on no window; "CompositorEndsConnection" closes the Wayland connection at
// the next pump, "CompositorProtocolError" has the compositor end it for a
// protocol error, "CompositorStopsReading" puts it on a socket nobody reads,
// and "UnpacedInputRegion" sends an input region without waiting for the
// socket (libwayland's buffer then overflows and it ends the connection
// itself). Nothing in the program sets it; it has no
// environment variable or command-line form, so a user always gets the layer's own choices.
#pragma once

// Makes every later call of `callName` fail until cleared (active 0).
void PlatformSetFault(const char *callName, int active);
// Clears every fault.
void PlatformClearFaults(void);
// Asked by the layer's calls: non-zero while `callName` is set to fail.
int PlatformFaultActive(const char *callName);
