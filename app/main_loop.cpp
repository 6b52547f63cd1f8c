// The main loop.
#include "app/main_loop.h"

#include "app/message_pump.h"
#include "display/quit_flag.h"
#include "app/settings.h"
#include "display/frame_marks.h"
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
    MarkFrame(FRAME_MARK_BEGUN);
    UpdateScene();
    MarkFrame(FRAME_MARK_SCENE_POSED);
    RenderFrame();
    SwapBuffers(g_glWindow.dc);
    MarkFrame(FRAME_MARK_SWAPPED);
    if (g_settings.limitFrameRate)
        Sleep(FRAME_PAUSE_MS);
}

void RunMainLoop(void)
{
    // A frame runs only on a pass that found the queue empty, so queued messages hold frames back.
    // Both conditions are tested again on every pass, since a dispatched message or a frame may
    // have ended the run.
    while (!g_quitFlag && g_glWindow.window)
    {
        if (!HandleOneMessage())
            RunFrame();
    }
}
