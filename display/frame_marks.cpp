/*
 * Defines the listener pointer, null at first, so MarkFrame calls nothing until one is set.
 */
#include "display/frame_marks.h"

FrameMarkListener g_frameMarkListener = 0;
