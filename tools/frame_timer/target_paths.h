// The ways the platform can back the offscreen target and draw it, for
// timing them side by side in one run. On Linux: "copy", the GLX pbuffer whose
// colour is copied, and "framebuffer", the layer's framebuffer (no copy,
// float depth), both with Mesa's own count of rasteriser threads, and
// "shipped", the framebuffer with the layer's thread count, as the toy runs;
// chosen through the layer's fault switch. On Windows the driver's one.
#pragma once

int TargetPathCount(void);
const char *TargetPathName(int path);
// Makes the targets and contexts made from now on take `path`; called in a
// round's own process before its window is made.
void SelectTargetPath(int path);
// The software rasteriser's threads in this process, as a phrase for the
// report ("4 rasteriser threads"; empty where the count cannot be seen).
const char *TargetPathThreads(void);
// Keeps the display open in the tool's own process until it exits, where
// the platform needs it for the rounds to find their server as they left it.
void HoldDisplayAcrossRounds(void);
