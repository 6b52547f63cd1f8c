/*
 * Defines the shared frame time; having no initialiser, it starts at zero as a global.
 */
#include "model/frame_time.h"

uint32_t g_frameTime;
