/*
 * Defines the quit flag, zero-initialised as a global, so no quit is pending at start.
 */
#include "display/quit_flag.h"

int g_quitFlag;
