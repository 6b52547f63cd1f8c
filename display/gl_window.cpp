#include "display/gl_window.h"

GLWindow g_glWindow;
