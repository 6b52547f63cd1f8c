// The main loop's message pass.
#include "app/message_pump.h"

#include "display/quit_flag.h"
#include "platform/win_user.h"

int HandleOneMessage(void)
{
    MSG msg;
    // PeekMessageA returns at once when the queue is empty, where GetMessage would wait and stop
    // the frames.
    if (!PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        return 0;
    if (msg.message == WM_QUIT)
        g_quitFlag = 1;
    else
    {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 1;
}
