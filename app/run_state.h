// Where the run runs: its working directory.
#pragma once

enum
{
    WORKING_DIRECTORY_SIZE = 1024
};

// The process's current directory, NUL-terminated; filled once by start-up.
// The settings path is built from it.
extern char g_workingDirectory[WORKING_DIRECTORY_SIZE];
