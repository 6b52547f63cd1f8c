#include "window_system_finish.h"

#include "platform/linux/x11/x11_display.h"

void FinishWindowSystemWork(void)
{
    // On Wayland there is no X connection: the compositor's work is its own.
    if (Display *display = X11Display())
        XSync(display, False);
}
