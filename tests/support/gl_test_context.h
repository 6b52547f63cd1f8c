// A real OpenGL context for tests, benchmarks and tools, without a window:
// Mesa through EGL's surfaceless platform, drawing into a pbuffer with an
// RGBA8 colour buffer and a 24-bit depth buffer. It needs no X server.
#pragma once

// Creates the context with a width x height pbuffer and makes it current.
// Only one exists at a time: a second call replaces the first. 1 on success.
int CreateGLTestContext(int width, int height);

// Makes the context current again (current 1) or leaves no context current
// on this thread (current 0), so that a test can call GL with none current.
int MakeGLTestContextCurrent(int current);

// Destroys the context and its pbuffer; no context is current afterwards.
void DestroyGLTestContext(void);
