// The main loop.
#include "app/main_loop.h"

#include "app/message_pump.h"
#include "display/quit_flag.h"
#include "app/settings.h"
#include "display/gl_window.h"
#include "platform/wgl.h"
#include "platform/win_kernel.h"
#include "render/render_frame.h"
#include "scene/scene.h"

enum
{
    FRAME_PAUSE_MS = 10
};

void RunFrame(void)
{
    UpdateScene();
    RenderFrame();
    SwapBuffers(g_glWindow.dc);
    if (g_settings.limitFrameRate)
        Sleep(FRAME_PAUSE_MS);
}

void RunMainLoop(void)
{
    while (!g_quitFlag && g_glWindow.window)
    {
        if (!HandleOneMessage())
            RunFrame();
    }
}
