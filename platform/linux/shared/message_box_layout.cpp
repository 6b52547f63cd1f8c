/*
 * Cuts text one line per call: the caller passes each returned start back in until null comes out,
 * while the `fit` callback alone decides how much of a paragraph one line holds.
 */
#include "platform/linux/shared/message_box_layout.h"

const char *PlatformNextBoxLine(const char *line, BoxFitFunction fit, void *font, int maxWidth,
                                int *length)
{
    const char *end = line;
    while (*end && *end != '\n')
        end++;
    int paragraph = (int)(end - line);
    if (paragraph > 0 && line[paragraph - 1] == '\r')
        paragraph--;
    int fitting = fit(font, line, paragraph, maxWidth);
    *length = fitting;
    if (fitting < paragraph)
    {
        const char *next = line + fitting;
        while (*next == ' ')
            next++;
        return next;
    }
    // Text that ends in '\n' yields a pointer to the terminator, not null, so one more, empty line
    // follows.
    return *end ? end + 1 : 0;
}
