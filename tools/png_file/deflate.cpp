// Matches are found through chains of earlier positions with the same three
// bytes (a hash of them heads each chain), the longest of at most
// MAX_CHAIN candidates within the 32 KB window taken; the codes are the
// fixed ones of RFC 1951, 3.2.6, so that no code tables are sent.
#include "deflate.h"

#include <stddef.h>
#include <stdint.h>

enum
{
    WINDOW = 32768,
    MIN_MATCH = 3,
    MAX_MATCH = 258,
    MAX_CHAIN = 64,
    HASH_SIZE = 1 << 15
};

static const uint16_t LENGTH_BASE[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                         15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                         67, 83, 99, 115, 131, 163, 195, 227, 258};
static const uint8_t LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
static const uint16_t DISTANCE_BASE[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
static const uint8_t DISTANCE_EXTRA[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct BitWriter
{
    std::vector<unsigned char> *out;
    uint32_t bits;
    int count;
};

// Values go least significant bit first, as deflate packs them.
static void PutBits(BitWriter *w, uint32_t value, int count)
{
    w->bits |= value << w->count;
    w->count += count;
    while (w->count >= 8)
    {
        w->out->push_back((unsigned char)(w->bits & 0xFF));
        w->bits >>= 8;
        w->count -= 8;
    }
}

// Huffman codes go most significant bit first.
static void PutCode(BitWriter *w, uint32_t code, int length)
{
    uint32_t reversed = 0;
    for (int i = 0; i < length; ++i)
        reversed |= ((code >> i) & 1) << (length - 1 - i);
    PutBits(w, reversed, length);
}

// A literal byte, the end of the block (256) or a length code (257..285).
static void PutSymbol(BitWriter *w, unsigned symbol)
{
    if (symbol < 144)
        PutCode(w, 0x30 + symbol, 8);
    else if (symbol < 256)
        PutCode(w, 0x190 + symbol - 144, 9);
    else if (symbol < 280)
        PutCode(w, symbol - 256, 7);
    else
        PutCode(w, 0xC0 + symbol - 280, 8);
}

static void PutMatch(BitWriter *w, unsigned length, unsigned distance)
{
    int code = 28;
    while (LENGTH_BASE[code] > length)
        --code;
    PutSymbol(w, 257 + (unsigned)code);
    PutBits(w, length - LENGTH_BASE[code], LENGTH_EXTRA[code]);
    int place = 29;
    while (DISTANCE_BASE[place] > distance)
        --place;
    PutCode(w, (uint32_t)place, 5);
    PutBits(w, distance - DISTANCE_BASE[place], DISTANCE_EXTRA[place]);
}

static unsigned HashAt(const std::vector<unsigned char> &raw, size_t at)
{
    return ((raw[at] << 10) ^ (raw[at + 1] << 5) ^ raw[at + 2]) & (HASH_SIZE - 1);
}

// The longest earlier match of the bytes at `at`; its length (0 if none
// reaches MIN_MATCH) and distance.
static unsigned LongestMatch(const std::vector<unsigned char> &raw, size_t at,
                             const std::vector<int64_t> &head, const std::vector<int64_t> &prev,
                             unsigned *distance)
{
    unsigned best = 0;
    size_t limit = raw.size() - at < (size_t)MAX_MATCH ? raw.size() - at : (size_t)MAX_MATCH;
    int64_t candidate = head[HashAt(raw, at)];
    for (int chain = 0; chain < MAX_CHAIN && candidate >= 0; ++chain)
    {
        if (at - (size_t)candidate > WINDOW)
            break;
        unsigned length = 0;
        while (length < limit && raw[(size_t)candidate + length] == raw[at + length])
            ++length;
        if (length > best)
        {
            best = length;
            *distance = (unsigned)(at - (size_t)candidate);
        }
        candidate = prev[(size_t)candidate % WINDOW];
    }
    return best >= MIN_MATCH ? best : 0;
}

static void Remember(const std::vector<unsigned char> &raw, size_t at, std::vector<int64_t> *head,
                     std::vector<int64_t> *prev)
{
    if (at + MIN_MATCH > raw.size())
        return;
    unsigned hash = HashAt(raw, at);
    (*prev)[at % WINDOW] = (*head)[hash];
    (*head)[hash] = (int64_t)at;
}

static uint32_t Adler32(const std::vector<unsigned char> &bytes)
{
    uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes)
    {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

std::vector<unsigned char> DeflateZlib(const std::vector<unsigned char> &raw)
{
    std::vector<unsigned char> z = {0x78, 0x01};
    BitWriter w = {&z, 0, 0};
    PutBits(&w, 1, 1); // the final block
    PutBits(&w, 1, 2); // fixed codes
    std::vector<int64_t> head(HASH_SIZE, -1), prev(WINDOW, -1);
    size_t at = 0;
    while (at < raw.size())
    {
        unsigned distance = 0;
        unsigned length =
            at + MIN_MATCH <= raw.size() ? LongestMatch(raw, at, head, prev, &distance) : 0;
        if (length == 0)
            PutSymbol(&w, raw[at]);
        else
            PutMatch(&w, length, distance);
        size_t end = at + (length ? length : 1);
        for (; at < end; ++at)
            Remember(raw, at, &head, &prev);
    }
    PutSymbol(&w, 256);
    PutBits(&w, 0, 7); // the last byte filled
    uint32_t adler = Adler32(raw);
    for (int shift = 24; shift >= 0; shift -= 8)
        z.push_back((unsigned char)(adler >> shift));
    return z;
}
