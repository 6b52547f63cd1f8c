// A growing byte image of nested 3DS chunks. EndChunk writes the length of
// the chunk it closes (its 6-byte header included), so lengths are always
// exact however the chunk's content was put together.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include <vector>

struct ChunkBytes
{
    std::vector<unsigned char> bytes;
    std::vector<size_t> openStarts; // where each chunk not yet ended begins
};

void BeginChunk(ChunkBytes *out, uint16_t id);
void EndChunk(ChunkBytes *out);

// Little-endian values, at whatever offset they fall.
void PutU8(ChunkBytes *out, uint8_t value);
void PutU16(ChunkBytes *out, uint16_t value);
void PutU32(ChunkBytes *out, uint32_t value);
void PutF32(ChunkBytes *out, float value);
void PutString(ChunkBytes *out, const char *text); // with its NUL
