/*
 * Computes the next array capacity by doubling, without letting its byte size overflow size_t.
 */
#include "platform/common/grow_array.h"

#include <stdint.h>

size_t GrownRoom(size_t room, size_t needed, size_t elementSize)
{
    size_t most = SIZE_MAX / elementSize;
    if (needed > most)
        return 0;
    if (room > most / 2)
        return needed;
    return needed > 2 * room ? needed : 2 * room;
}
