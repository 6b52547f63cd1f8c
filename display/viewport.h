// The viewport, the perspective projection and the fixed GL state that every
// OpenGL context of the program gets: the window's and the offscreen target's.
#pragma once

// Sets the current context's viewport and projection for width x height
// (each clamped to at least 1) and records the size in g_viewportSize, also
// when no context is current.
void ResizeViewport(int width, int height);

// Multiplies a perspective frustum onto the current matrix.
void SetPerspective(float fovDegrees, float aspect, float zNear, float zFar);

// The fixed state of the current context: texturing, the red clear colour,
// depth test and smooth shading. Cannot fail.
void InitGLState(void);
