// The pixel format descriptor the program asks for its window (32-bit RGBA,
// double-buffered, 24 depth and 16 stencil bits), for tests that make a GL
// window through the platform layer.
#pragma once
#include "platform/wgl.h"

PIXELFORMATDESCRIPTOR ProgramWindowDescriptor();
