// KERNEL32 calls for Linux.
// A port must implement: GetModuleHandleA (NULL gives the program's own,
// non-null handle), GetTickCount (milliseconds since boot, 32 bits, wrapping),
// Sleep (milliseconds).
#pragma once
#include "platform/linux/linux_win_types.h"

HMODULE GetModuleHandleA(LPCSTR moduleName);
DWORD GetTickCount(void);
void Sleep(DWORD milliseconds);
