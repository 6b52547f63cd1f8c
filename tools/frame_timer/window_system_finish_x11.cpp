#include "window_system_finish.h"

#include "platform/linux/x11/x11_display.h"

void FinishWindowSystemWork(void)
{
    XSync(X11Display(), False);
}
