// The ways the platform can back the offscreen target, for timing them side
// by side in one run: on Linux the layer's framebuffer (no copy, float depth)
// and the GLX pbuffer with its copy, chosen through the layer's fault switch;
// on Windows the driver's one.
#pragma once

int TargetPathCount(void);
const char *TargetPathName(int path);
// Makes later targets take `path`; the caller makes the target anew.
void SelectTargetPath(int path);
