// The program: start-up in a fixed order, the main loop, shutdown. The exit
// code is 0 on every path.
#include "platform/win_entry.h"

#include "app/main_loop.h"
#include "app/run_state.h"
#include "app/settings.h"
#include "display/show_message.h"
#include "display/gl_window.h"
#include "display/key_table.h"
#include "display/offscreen_target.h"
#include "platform/crt_file.h"
#include "scene/scene.h"

#include <string.h>

static const char *const MODEL_FILE = "nimbol.3ds";

enum
{
    WINDOW_WIDTH = 640,
    WINDOW_HEIGHT = 480,
    WINDOW_COLOUR_BITS = 32
};

// Everything before the main loop. 0 ends the run before it, with nothing
// written: the failing step has shown its message, where it has one.
static int StartUp(void)
{
    memset(&g_settings, 0, sizeof g_settings);
    if (!_getcwd(g_workingDirectory, WORKING_DIRECTORY_SIZE))
        return 0;
    if (!LoadSettings())
        ApplyDefaultSettings();
    // The window's size and depth are fixed, whatever the settings hold.
    if (!CreateGLWindow(WINDOW_WIDTH, WINDOW_HEIGHT, WINDOW_COLOUR_BITS))
        return 0;
    ClearKeyTables();
    if (!LoadModel(MODEL_FILE, &g_model))
    {
        ShowMessage("Model load failed.");
        return 0;
    }
    return 1;
}

static void ShutDown(void)
{
    SaveSettings();
    DestroyOffscreenTarget();
    KillGLWindow();
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    if (!StartUp())
        return 0;
    RunMainLoop();
    ShutDown();
    return 0;
}
