// OpenGL 1.1 as the system's OpenGL library gives it, plus the rectangle
// texture target of NV_texture_rectangle.
#pragma once
#include "platform/win_types.h"
#include <GL/gl.h>

#ifndef GL_TEXTURE_RECTANGLE_NV
#define GL_TEXTURE_RECTANGLE_NV 0x84F5
#endif
