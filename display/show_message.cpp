#include "display/show_message.h"

#include "display/gl_window.h"
#include "display/key_table.h"
#include "platform/win_user.h"

#include <stdarg.h>
#include <stdio.h>

void ShowMessage(const char *format, ...)
{
    char text[MESSAGE_BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);

    if (!g_glWindow.window)
        return;
    MessageBoxA(g_glWindow.window, text, "Error", MB_OK);
    // A key held when the box opened lost its key-up to the box; forget it
    // so that its action does not repeat in every following frame.
    ClearKeyTables();
}
