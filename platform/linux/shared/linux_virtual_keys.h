// Keys as Windows names them, for both window systems.
#pragma once
#include "platform/linux/shared/linux_win_user.h"

// The virtual key of a keysym (the key's own symbol, without Shift: Windows
// names keys, not characters); 0 for a key the program cannot tell.
int LinuxVirtualKeyOfKeysym(unsigned long keysym);

// Windows makes a key a system key while Alt is held (but not with Control,
// which together are AltGr) and for F10.
int LinuxIsSystemKey(int key, int altDown, int controlDown);

// The key message's lParam: repeat count 1, the scan code, Alt down (bit
// 29), the key's previous state (bit 30) and the transition (bit 31).
LPARAM LinuxKeyLParam(int scanCode, int altDown, int wasDown, int released);
