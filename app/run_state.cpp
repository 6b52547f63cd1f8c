/*
 * Defines the working directory buffer, an empty string until start-up fills it.
 */
#include "app/run_state.h"

char g_workingDirectory[WORKING_DIRECTORY_SIZE];
