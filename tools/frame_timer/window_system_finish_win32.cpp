/*
 * Flushes the calling thread's own GDI batch; other threads' batches are not touched.
 */
#include "window_system_finish.h"

#include "platform/win_types.h"

void FinishWindowSystemWork(void)
{
    GdiFlush();
}
