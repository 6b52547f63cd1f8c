// The drawing half of every frame: the scene into the offscreen target, the
// window reshaped to the target's depth, and the target's colour shown in the
// window as one window-sized textured quad.
#pragma once

// Called with the window context current; returns with it current, except
// after a lost target whose re-creation failed (the window is then gone).
void RenderFrame(void);

// The target's colour over the whole window, upright, one texel per pixel,
// on the window context (the last step of RenderFrame). Leaves 2D texturing
// and the depth test on, rectangle texturing off, the colour white.
void PresentOffscreenTarget(void);

// A pixel-space projection on the current context: x to the right and y
// downward from the top-left corner, one unit per pixel of the viewport.
// Pushes both matrices; EndOrtho2D pops them and leaves the model-view mode.
void BeginOrtho2D(void);
void EndOrtho2D(void);
