// Loads a 3DS file into one heap block and walks its chunks in place, making
// one object per named object and per keyframer node.
#include "model/model.h"

#include "model/model_index.h"

#include "platform/crt_file.h"

#include <stdlib.h>
#include <string.h>

// ---- Chunk ids --------------------------------------------------------------

enum
{
    CHUNK_MAIN = 0x4D4D,
    CHUNK_EDITOR = 0x3D3D,
    CHUNK_NAMED_OBJECT = 0x4000,
    CHUNK_TRI_OBJECT = 0x4100,
    CHUNK_POINT_ARRAY = 0x4110,
    CHUNK_FACE_ARRAY = 0x4120,
    CHUNK_TEX_VERTS = 0x4140,
    CHUNK_KEYFRAMER = 0xB000,
    CHUNK_OBJECT_NODE = 0xB002,
    CHUNK_NODE_HDR = 0xB010,
    CHUNK_PIVOT = 0xB013,
    CHUNK_NODE_ID = 0xB030
};

enum
{
    CHUNK_HEADER_SIZE = 6,
    NODE_WORDS_SIZE = 6 // two flag words and the parent id after the name
};

// ---- The walk ---------------------------------------------------------------

// What the walk carries from one chunk to the next. Offsets are 64-bit so
// that offset + length cannot wrap whatever a length field says.
struct ChunkWalk
{
    Model *model;
    const unsigned char *image;
    uint64_t size;
    uint64_t offset;
    ModelObject *current; // the object appended last
    ModelObject *last;    // the chain's tail
    uint16_t lastNodeId;
    const unsigned char *lastPivot;
};

// Nonzero when `count` bytes from `at` lie inside the image.
static int Fits(const ChunkWalk *walk, uint64_t at, uint64_t count)
{
    return at <= walk->size && count <= walk->size - at;
}

// Length of the NUL-terminated name at `at`, or -1 when its NUL is missing.
static long NameLength(const ChunkWalk *walk, uint64_t at)
{
    if (at >= walk->size)
        return -1;
    const void *nul = memchr(walk->image + at, 0, (size_t)(walk->size - at));
    if (!nul)
        return -1;
    return (long)((const unsigned char *)nul - (walk->image + at));
}

static ModelObject *AppendObject(ChunkWalk *walk, const char *name)
{
    ModelObject *object = (ModelObject *)calloc(1, sizeof(ModelObject));
    if (!object)
        return 0;
    object->name = name;
    if (walk->last)
        walk->last->next = object;
    else
        walk->model->objects = object;
    walk->last = object;
    walk->current = object;
    IndexAppendedObject(walk->model, object);
    return object;
}

// A point, face or texture array: a 16-bit count, then count records.
// Returns the bytes the array takes after the chunk header, or 0 when it does
// not fit the image.
static uint64_t ArrayBytes(const ChunkWalk *walk, uint64_t data, uint64_t recordSize)
{
    if (!Fits(walk, data, 2))
        return 0;
    uint64_t bytes = 2 + recordSize * ReadU16(walk->image + data);
    return Fits(walk, data, bytes) ? bytes : 0;
}

static int NodeHeaderStep(ChunkWalk *walk, uint64_t data)
{
    long nameLength = NameLength(walk, data);
    if (nameLength < 0)
        return 0;
    uint64_t words = data + (uint64_t)nameLength + 1;
    if (!Fits(walk, words, NODE_WORDS_SIZE))
        return 0;
    const char *name = (const char *)walk->image + data;
    ModelObject *object = FindObject(name, walk->model);
    if (!object)
        object = AppendObject(walk, name);
    if (!object)
        return 0;
    object->nodeHeader = walk->image + words;
    object->pivot = walk->lastPivot;
    object->nodeId = walk->lastNodeId;
    return 1;
}

// Gives the current object the point, face or texture array whose data
// starts at `data`. Texture coordinates are passed by the chunk's length, the
// other two by their records, so that the sub-chunks of a face array follow.
static int ArrayStep(ChunkWalk *walk, uint16_t id, uint64_t data, uint64_t *advance)
{
    // An array before any object belongs to nobody: skipped whole.
    if (!walk->current)
        return 1;
    uint64_t recordSize = id == CHUNK_POINT_ARRAY  ? MODEL_POINT_SIZE
                          : id == CHUNK_FACE_ARRAY ? MODEL_FACE_SIZE
                                                   : MODEL_TEX_COORD_SIZE;
    uint64_t bytes = ArrayBytes(walk, data, recordSize);
    if (!bytes)
        return 0;
    const unsigned char *at = walk->image + data;
    if (id == CHUNK_POINT_ARRAY)
        walk->current->points = at;
    else if (id == CHUNK_FACE_ARRAY)
        walk->current->faces = at;
    else
        walk->current->texCoords = at;
    if (id != CHUNK_TEX_VERTS)
        *advance = CHUNK_HEADER_SIZE + bytes;
    return 1;
}

// Acts on the chunk at the walk's offset and moves past it (or into it).
// Returns 0 when the chunk cannot be read inside the image: the walk ends.
static int WalkChunk(ChunkWalk *walk, uint16_t id, uint32_t length)
{
    uint64_t data = walk->offset + CHUNK_HEADER_SIZE;
    const unsigned char *at = walk->image + data;
    uint64_t advance = length;

    switch (id)
    {
    case CHUNK_MAIN:
    case CHUNK_EDITOR:
    case CHUNK_TRI_OBJECT:
    case CHUNK_KEYFRAMER:
    case CHUNK_OBJECT_NODE:
        advance = CHUNK_HEADER_SIZE;
        break;
    case CHUNK_NAMED_OBJECT:
    {
        long nameLength = NameLength(walk, data);
        if (nameLength < 0 || !AppendObject(walk, (const char *)at))
            return 0;
        advance = CHUNK_HEADER_SIZE + (uint64_t)nameLength + 1;
        break;
    }
    case CHUNK_POINT_ARRAY:
    case CHUNK_FACE_ARRAY:
    case CHUNK_TEX_VERTS:
        if (!ArrayStep(walk, id, data, &advance))
            return 0;
        break;
    case CHUNK_NODE_ID:
        if (!Fits(walk, data, 2))
            return 0;
        walk->lastNodeId = ReadU16(at);
        break;
    case CHUNK_PIVOT:
        if (!Fits(walk, data, MODEL_POINT_SIZE))
            return 0;
        walk->lastPivot = at;
        break;
    case CHUNK_NODE_HDR:
        if (!NodeHeaderStep(walk, data))
            return 0;
        break;
    default:
        break;
    }
    walk->offset += advance;
    return 1;
}

// Walks until the image ends or a chunk cannot be read. There is no nesting:
// a container is entered by passing its header, and its end is not tracked.
static void WalkChunks(ChunkWalk *walk)
{
    while (walk->offset < walk->size)
    {
        if (!Fits(walk, walk->offset, CHUNK_HEADER_SIZE))
            return;
        const unsigned char *header = walk->image + walk->offset;
        uint16_t id = ReadU16(header);
        uint32_t length = ReadU32(header + 2);
        if (length == 0 || length > walk->size)
            return;
        if (!WalkChunk(walk, id, length))
            return;
    }
}

// ---- Loading ----------------------------------------------------------------

// Reads the whole file into one block. 0 when it cannot be opened, its
// length is unknown or beyond one read, the block cannot be had, or the read
// falls short: a model that is not all there is not reported as loaded.
static int ReadImage(const char *path, Model *model, uint64_t *size)
{
    int fd = _open(path, _O_RDONLY | _O_BINARY);
    if (fd < 0)
        return 0;
    long length = _filelength(fd);
    if (length < 0 || (unsigned long)length > 0x7FFFFFFFul)
    {
        _close(fd);
        return 0;
    }
    // One byte at least, so that an empty file still gets a block of its own.
    unsigned char *image = (unsigned char *)malloc(length > 0 ? (size_t)length : 1);
    if (!image)
    {
        _close(fd);
        return 0;
    }
    int got = _read(fd, image, (unsigned int)length);
    _close(fd);
    if (got != (int)length)
    {
        free(image);
        return 0;
    }
    model->image = image;
    *size = (uint64_t)length;
    return 1;
}

int LoadModel(const char *path, Model *model)
{
    model->image = 0;
    model->objects = 0;
    model->index = 0;
    uint64_t size = 0;
    if (!ReadImage(path, model, &size))
        return 0;
    StartModelIndex(model);

    ChunkWalk walk = {};
    walk.model = model;
    walk.image = model->image;
    walk.size = size;
    WalkChunks(&walk);
    // Also after a walk that ended early: what was read keeps its hierarchy.
    LinkParents(model);
    return 1;
}
