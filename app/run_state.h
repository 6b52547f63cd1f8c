// The run's own state: where it runs and whether it should stop.
#pragma once

enum
{
    WORKING_DIRECTORY_SIZE = 1024
};

// The process's current directory, NUL-terminated; filled once by start-up.
// The settings path is built from it.
extern char g_workingDirectory[WORKING_DIRECTORY_SIZE];

// 1 once the run should end: set by the main loop on WM_QUIT and by the
// window procedure on Esc; nothing clears it.
extern int g_quitFlag;
