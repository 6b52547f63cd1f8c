// Included before anything else in every source of the X11 half (the
// platform's CMakeLists force-includes it): the Win32 calls that both window
// systems implement are defined there under X11 names, and the shared
// dispatch (shared/linux_window_system_calls.cpp) defines the Win32 names.
// Inside the X11 half a call by the Win32 name stays in the X11 half.
// x11_entry_points.h declares the same names for the dispatch.
#pragma once

#define CreateWindowExA X11CreateWindowExA
#define DestroyWindow X11DestroyWindow
#define DefWindowProcA X11DefWindowProcA
#define ShowWindow X11ShowWindow
#define SetForegroundWindow X11SetForegroundWindow
#define SetFocus X11SetFocus
#define GetWindowRect X11GetWindowRect
#define SetWindowPos X11SetWindowPos
#define AdjustWindowRectEx X11AdjustWindowRectEx
#define PeekMessageA X11PeekMessageA
#define MessageBoxA X11MessageBoxA
#define SetWindowRgn X11SetWindowRgn
#define ChoosePixelFormat GlxChoosePixelFormat
#define SetPixelFormat GlxSetPixelFormat
#define SwapBuffers GlxSwapBuffers
#define wglCreateContext GlxWglCreateContext
#define wglDeleteContext GlxWglDeleteContext
#define wglMakeCurrent GlxWglMakeCurrent
#define wglGetProcAddress GlxWglGetProcAddress
