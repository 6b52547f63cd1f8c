// The ways the platform can back the offscreen target, draw it and swap it,
// for timing them side by side in one run. On Linux: "copy", the GLX pbuffer
// whose colour is copied, and "framebuffer", the layer's framebuffer (no
// copy, float depth), both with Mesa's own count of rasteriser threads and
// unpaced swaps; "unpaced", the toy as it was before its swaps were paced
// (the framebuffer, four threads, unpaced swaps); "shipped", the layer's
// thread count and the swaps paced to a 60 Hz display, as the toy runs, and
// "shipped-144" on a 144 Hz display; and, timed only when named, "gl-pass":
// on Wayland the shipped path with the GL pass and EGL's swap that a GPU
// gets (elsewhere the same as "shipped"). Chosen through the layer's fault
// switch, the display's rate through a RandR mode made for the round. On
// Windows the driver's one.
#pragma once

int TargetPathCount(void);
const char *TargetPathName(int path);
// Whether a run that names no path times this one.
int TargetPathTimedByDefault(int path);
// Makes the targets and contexts made from now on take `path`; called in a
// round's own process before its window is made.
void SelectTargetPath(int path);
// The software rasteriser's threads in this process and the path's display
// and pacing, as a phrase for the report ("4 rasteriser threads, display at
// 60 Hz, swaps paced"; empty where the platform shows none of it).
const char *TargetPathThreads(void);
// Keeps the display open in the tool's own process until it exits, where
// the platform needs it for the rounds to find their server as they left it.
void HoldDisplayAcrossRounds(void);
