/*
 * Formats a start failure into one stderr line, at most once per process, and keeps the latest
 * Wayland refusal in a static buffer that the next one overwrites.
 */
#include "platform/linux/shared/linux_start_failure.h"

#include <errno.h>
#include <stdarg.h>
#include <stdio.h>

enum
{
    REFUSAL_SIZE = 256
};

static int reported;
static char waylandRefusal[REFUSAL_SIZE];

void LinuxReportStartFailure(const char *format, ...)
{
    if (reported)
        return;
    reported = 1;
    // Longer text is cut to 511 characters, not overrun.
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fprintf(stderr, "%s: %s\n", program_invocation_short_name, text);
}

void LinuxNoteWaylandRefused(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vsnprintf(waylandRefusal, sizeof waylandRefusal, format, args);
    va_end(args);
}

const char *LinuxWaylandRefusal(void)
{
    return waylandRefusal;
}
