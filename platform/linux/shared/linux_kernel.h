// KERNEL32 calls for Linux.
// What each call must do: platform/PORTING.md, "Kernel".
#pragma once
#include "platform/linux/shared/linux_win_types.h"

HMODULE GetModuleHandleA(LPCSTR moduleName);
DWORD GetTickCount(void);
void Sleep(DWORD milliseconds);
