// The program entry of a Windows GUI process, which the system defines.
#pragma once
#include "platform/win_user.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine,
                   int showCommand);
