/*
 * Walks the occurrences of the name until one is bounded by spaces or the list's ends; a null list
 * gives 0.
 */
#include "platform/linux/shared/gl_extension_list.h"

#include <string.h>

int GlListHasExtension(const char *list, const char *name)
{
    size_t length = strlen(name);
    for (const char *at = list; at && (at = strstr(at, name)) != 0; at += length)
        if ((at == list || at[-1] == ' ') && (at[length] == ' ' || at[length] == 0))
            return 1;
    return 0;
}
