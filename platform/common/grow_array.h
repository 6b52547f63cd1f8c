// Growing an array that lives from call to call (scratch kept between
// frames): one realloc when the room runs short, to at least twice the old
// room, so that an array used every frame settles at what its largest use
// needs. Platform-neutral; the region build, the window shape and the
// display's shape buffers share it.
#pragma once
#include <stddef.h>
#include <stdlib.h>

// The room to grow to for `needed` elements of elementSize bytes: the larger
// of needed and twice the old room, or needed alone when twice would not fit
// in size_t bytes; 0 when needed itself would not.
size_t GrownRoom(size_t room, size_t needed, size_t elementSize);

// Makes room for `needed` elements in *array, which holds *room; the
// contents are kept. 1 when there is room; 0 when memory runs out or the
// size would overflow, and then the array and its room are as they were.
template <typename T> int GrowArray(T **array, size_t *room, size_t needed)
{
    if (needed <= *room)
        return 1;
    size_t grown = GrownRoom(*room, needed, sizeof(T));
    if (!grown)
        return 0;
    T *bigger = (T *)realloc(*array, grown * sizeof(T));
    if (!bigger)
        return 0;
    *array = bigger;
    *room = grown;
    return 1;
}
