/*
 * Builds a little-endian byte image by appending, so the result does not depend on the host's byte
 * order. BeginChunk remembers where a chunk starts and EndChunk patches that chunk's length, which
 * makes the open chunks a stack: the innermost closes first.
 */
#include "chunk_bytes.h"

#include <assert.h>
#include <string.h>

void PutU8(ChunkBytes *out, uint8_t value)
{
    out->bytes.push_back(value);
}

void PutU16(ChunkBytes *out, uint16_t value)
{
    PutU8(out, (uint8_t)(value & 0xFF));
    PutU8(out, (uint8_t)(value >> 8));
}

void PutU32(ChunkBytes *out, uint32_t value)
{
    PutU16(out, (uint16_t)(value & 0xFFFF));
    PutU16(out, (uint16_t)(value >> 16));
}

void PutF32(ChunkBytes *out, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

void PutString(ChunkBytes *out, const char *text)
{
    size_t length = strlen(text) + 1;
    out->bytes.insert(out->bytes.end(), text, text + length);
}

void BeginChunk(ChunkBytes *out, uint16_t id)
{
    out->openStarts.push_back(out->bytes.size());
    PutU16(out, id);
    PutU32(out, 0); // the length, filled in by EndChunk
}

void EndChunk(ChunkBytes *out)
{
    assert(!out->openStarts.empty());
    size_t start = out->openStarts.back();
    out->openStarts.pop_back();
    uint32_t length = (uint32_t)(out->bytes.size() - start);
    // Skips the 2-byte id. A chunk holding one PutU32 value gets 10, stored as 0A 00 00 00.
    for (int i = 0; i < 4; ++i)
        out->bytes[start + 2 + i] = (unsigned char)(length >> (8 * i));
}
