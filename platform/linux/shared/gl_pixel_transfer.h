// Pixel transfer as GL starts it: no scale, bias, colour map or zoom. The
// layer's own glDrawPixels and glReadPixels set it (inside a push of
// GL_PIXEL_MODE_BIT), since the program's settings would change the pixels.
#pragma once

void GlPlainPixelTransfer(void);
