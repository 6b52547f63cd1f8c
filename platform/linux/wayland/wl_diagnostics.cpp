// The developer reports of wl_diagnostics.h. QN_DIAGNOSTICS is 1 only in a
// build configured with the option of that name.
#include "platform/linux/wayland/wl_diagnostics.h"

#include <stdarg.h>
#include <stdio.h>

#ifndef QN_DIAGNOSTICS
#define QN_DIAGNOSTICS 0
#endif

void WlDiagnoseFailure(int failed, const char *call, const char *why, ...)
{
    if (!QN_DIAGNOSTICS || !failed)
        return;
    char text[512];
    va_list args;
    va_start(args, why);
    vsnprintf(text, sizeof text, why, args);
    va_end(args);
    fprintf(stderr, "diagnostics: %s failed: %s\n", call, text);
}
