// The PNG writer's deflate, read back by an inflater of the test's own for
// the one block type it may write (fixed Huffman codes, RFC 1951 3.2.6):
// every input comes back byte for byte, with the zlib header and checksum
// right, and pictures with flat areas shrink as the package's icons need.
#include "deflate.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string>
#include <vector>

namespace
{

typedef std::vector<unsigned char> Bytes;

// A position in a byte vector counted in bits: bit / 8 is the byte and bit % 8 the place in it,
// lowest first. Once set, `past` stays set, so a caller can check it after several reads.
struct BitReader
{
    const Bytes *in;
    size_t bit;
    bool past; // read beyond the end
};

// The first bit read becomes bit 0 of the result, as deflate packs its plain numbers: 1, 1, 0 in
// the stream give 3. A count of 0 reads nothing and gives 0, which lengths and distances without
// extra bits rely on.
unsigned Bits(BitReader *r, int count)
{
    unsigned value = 0;
    for (int i = 0; i < count; ++i, ++r->bit)
    {
        if (r->bit / 8 >= r->in->size())
        {
            r->past = true;
            return 0;
        }
        value |= (unsigned)(((*r->in)[r->bit / 8] >> (r->bit % 8)) & 1) << i;
    }
    return value;
}

// A Huffman code, most significant bit first.
unsigned Code(BitReader *r, int count)
{
    // The stream bits 1, 1, 0 that Bits turns into 3 make 6 here.
    unsigned value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 1 | Bits(r, 1);
    return value;
}

// The fixed literal/length code: 7, 8 or 9 bits.
unsigned Symbol(BitReader *r)
{
    // Seven bits up to 0x17 are symbols 256 to 279. With an eighth, 0x30 to 0xBF are literals 0 to
    // 143 and 0xC0 to 0xC7 are symbols 280 to 287; anything higher takes a ninth. Literal 200 has
    // the code 0x190 + 56 = 0x1C8: its first eight bits, 0xE4, lie above 0xC7, so the ninth is
    // read.
    unsigned code = Code(r, 7);
    if (code <= 0x17)
        return 256 + code;
    code = code << 1 | Bits(r, 1);
    if (code >= 0x30 && code <= 0xBF)
        return code - 0x30;
    if (code >= 0xC0 && code <= 0xC7)
        return 280 + code - 0xC0;
    return 144 + ((code << 1 | Bits(r, 1)) - 0x190);
}

// Both tables are indexed by symbol - 257. Symbol 266 has base 13 and one extra bit, so it means
// 13 or 14.
const unsigned LENGTH_BASE[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const int LENGTH_EXTRA[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// From code 4 on, two codes at a time share a number of extra bits. Code 5 has one and base (3 <<
// 1) + 1 = 7, so it covers 7 and 8; code 29 has 13 and base 24577, which reaches 32768.
unsigned DistanceBase(unsigned code, int *extra)
{
    *extra = code < 4 ? 0 : (int)(code / 2 - 1);
    return code < 4 ? code + 1 : ((2u + code % 2) << *extra) + 1;
}

uint32_t Adler32(const Bytes &bytes)
{
    uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes)
    {
        // Both sums are reduced at every byte, so each fits its 16-bit half of the result. Empty
        // input gives 1.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

// A failed ASSERT leaves only this function: the caller goes on and compares whatever `out` holds
// by then.
void Inflate(const Bytes &z, Bytes *out)
{
    ASSERT_GE(z.size(), 7u);
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0) << "zlib header check";
    EXPECT_EQ(z[0] & 0x0F, 8) << "deflate";
    Bytes body(z.begin() + 2, z.end() - 4);
    BitReader r = {&body, 0, false};
    ASSERT_EQ(Bits(&r, 1), 1u) << "one final block";
    ASSERT_EQ(Bits(&r, 2), 1u) << "fixed codes";
    // Reads beyond the end give zero bits, which still decode to symbols, so the flag has to end
    // the loop as well.
    for (unsigned symbol = Symbol(&r); symbol != 256 && !r.past; symbol = Symbol(&r))
    {
        if (symbol < 256)
        {
            out->push_back((unsigned char)symbol);
            continue;
        }
        // The fixed code also has room for 286 and 287, which stand for no length and would index
        // beyond the tables.
        ASSERT_LE(symbol, 285u);
        unsigned length = LENGTH_BASE[symbol - 257] + Bits(&r, LENGTH_EXTRA[symbol - 257]);
        unsigned code = Code(&r, 5);
        ASSERT_LE(code, 29u);
        int extra = 0;
        unsigned distance = DistanceBase(code, &extra);
        distance += Bits(&r, extra);
        ASSERT_LE(distance, out->size()) << "a match before the start";
        ASSERT_LE(distance, 32768u);
        // Copies byte by byte because a match may overlap its own output: distance 1 with length
        // 258 repeats the last byte 258 times.
        for (unsigned i = 0; i < length; ++i)
            out->push_back((*out)[out->size() - distance]);
    }
    ASSERT_FALSE(r.past) << "the block runs past the stream";
    // The block may end inside a byte; 10 bits used count as 2 bytes.
    EXPECT_EQ((r.bit + 7) / 8, body.size()) << "the checksum follows the block";
    uint32_t stored = (uint32_t)z[z.size() - 4] << 24 | (uint32_t)z[z.size() - 3] << 16 |
                      (uint32_t)z[z.size() - 2] << 8 | z[z.size() - 1];
    EXPECT_EQ(stored, Adler32(*out));
}

Bytes Repeating(size_t size, size_t period)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (unsigned char)((i % period) * 37 + (i % period) / 3);
    return bytes;
}

Bytes Noise(size_t size)
{
    Bytes bytes(size);
    uint32_t state = 12345;
    for (unsigned char &byte : bytes)
    {
        // The fixed seed gives the same bytes on every run. The output is taken from bit 16 up, as
        // the low bits of such a generator repeat after short cycles.
        state = state * 1103515245u + 12345u;
        byte = (unsigned char)(state >> 16);
    }
    return bytes;
}

} // namespace

TEST(Deflate, EveryInputInflatesBackAsItWas)
{
    struct Case
    {
        const char *what;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"one byte", {200}},
        {"every byte value", Repeating(256 * 3, 256)},
        {"long runs (matches of 258)", Bytes(70000, 0)},
        {"a period beyond the window", Repeating(100000, 40000)},
        {"noise", Noise(50000)},
        {"noise repeated within the window",
         []
         {
             // The second copy starts 20000 bytes after the first, within the 32768 a match can
             // reach back.
             Bytes bytes = Noise(20000);
             Bytes twice = bytes;
             twice.insert(twice.end(), bytes.begin(), bytes.end());
             return twice;
         }()},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        Bytes out;
        Inflate(DeflateZlib(c.bytes), &out);
        EXPECT_EQ(out, c.bytes);
    }
}

TEST(Deflate, FlatPicturesShrink)
{
    // A transparent square with a figure-like band: rows of RGBA, each after
    // its filter byte, as a PNG holds an icon.
    Bytes rows;
    for (int y = 0; y < 256; ++y)
    {
        rows.push_back(0);
        for (int x = 0; x < 256; ++x)
        {
            // The band is 49 pixels wide and its green changes every fourth row, so most rows
            // equal the one above.
            bool inside = x > 100 && x < 150 && y > 20;
            const unsigned char pixel[4] = {(unsigned char)(inside ? 200 : 0),
                                            (unsigned char)(inside ? 150 - y / 4 : 0), 0,
                                            (unsigned char)(inside ? 255 : 0)};
            rows.insert(rows.end(), pixel, pixel + 4);
        }
    }
    Bytes z = DeflateZlib(rows);
    // 256 rows of 1025 bytes make 262400, so the stream must stay below 26240.
    EXPECT_LT(z.size(), rows.size() / 10);
    Bytes out;
    Inflate(z, &out);
    EXPECT_EQ(out, rows);
}
