// The Linux process entry: the system starts in WinMain, as on Windows.
#include "platform/win_entry.h"

int main()
{
    return WinMain(GetModuleHandleA(0), 0, (LPSTR) "", 0);
}
