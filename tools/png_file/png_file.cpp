/*
 * Builds a complete PNG in memory and then writes it out in one go. The public functions differ
 * only in channel count and compression and share WritePngPixels, which puts a filter byte before
 * each row, packs the rows into a zlib stream and frames that with PutChunk. Two checksums are
 * kept apart: Crc32 covers a chunk as stored, Adler32 the bytes before packing.
 */
#include "png_file.h"

#include "deflate.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

static uint32_t Crc32(const unsigned char *bytes, size_t count, uint32_t crc = 0)
{
    static uint32_t table[256];
    // Entry 1 is nonzero once the table is filled, so it marks whether the first call has been
    // made; entry 0 is zero even then.
    if (!table[1])
        for (uint32_t n = 0; n < 256; ++n)
        {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
    // Inverting on entry and again on exit lets an earlier result be passed as crc to carry on
    // over further bytes.
    crc = ~crc;
    for (size_t i = 0; i < count; ++i)
        crc = table[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

static uint32_t Adler32(const std::vector<unsigned char> &bytes)
{
    uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes)
    {
        // Reducing at each byte keeps both sums below 65521, so each fits its 16-bit half of the
        // result.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

static void PutU32(std::vector<unsigned char> *out, uint32_t value)
{
    // Most significant byte first, as PNG and the zlib trailer need: 640 becomes 00 00 02 80.
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back((unsigned char)(value >> shift));
}

static void PutChunk(std::vector<unsigned char> *out, const char type[4],
                     const std::vector<unsigned char> &data)
{
    PutU32(out, (uint32_t)data.size());
    // Taken after the length is written, because the CRC covers the type and data but not the
    // length.
    size_t start = out->size();
    out->insert(out->end(), type, type + 4);
    out->insert(out->end(), data.begin(), data.end());
    PutU32(out, Crc32(out->data() + start, out->size() - start));
}

// A zlib stream of stored blocks, at most 65535 bytes each.
static std::vector<unsigned char> StoredZlib(const std::vector<unsigned char> &raw)
{
    std::vector<unsigned char> z = {0x78, 0x01};
    size_t at = 0;
    // The body runs at least once, so empty input still gives a final block, of length 0.
    do
    {
        size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
        // The flag is 1 on the last block only: 100000 bytes make a block of 65535 with 0, then
        // one of 34465 with 1.
        z.push_back(at + n == raw.size() ? 1 : 0);
        z.push_back((unsigned char)(n & 0xFF));
        z.push_back((unsigned char)(n >> 8));
        // The length is followed by its complement, which a decoder compares with it.
        z.push_back((unsigned char)(~n & 0xFF));
        z.push_back((unsigned char)((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + (long)at, raw.begin() + (long)(at + n));
        at += n;
    } while (at < raw.size());
    PutU32(&z, Adler32(raw));
    return z;
}

// PNG colour types: 2 is RGB, 6 is RGB with alpha.
static int WritePngPixels(const char *path, const std::vector<unsigned char> &pixels, int width,
                          int height, int channels, bool deflated)
{
    std::vector<unsigned char> header;
    PutU32(&header, (uint32_t)width);
    PutU32(&header, (uint32_t)height);
    const unsigned char format[5] = {8, (unsigned char)(channels == 4 ? 6 : 2), 0, 0, 0};
    header.insert(header.end(), format, format + 5); // 8 bits a channel, no interlace

    std::vector<unsigned char> raw;
    // The caller's pixels must hold at least height times this many bytes, since the row copies
    // below rely on it.
    size_t row = (size_t)width * (size_t)channels;
    for (int y = 0; y < height; ++y)
    {
        raw.push_back(0); // no filter
        raw.insert(raw.end(), pixels.begin() + (long)(y * row),
                   pixels.begin() + (long)((y + 1) * row));
    }

    const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<unsigned char> file(signature, signature + 8);
    PutChunk(&file, "IHDR", header);
    PutChunk(&file, "IDAT", deflated ? DeflateZlib(raw) : StoredZlib(raw));
    PutChunk(&file, "IEND", {});

    FILE *out = fopen(path, "wb");
    if (!out)
        return 0;
    size_t written = fwrite(file.data(), 1, file.size(), out);
    // fclose comes first so that the file is closed even after a short write, and so that a failed
    // final flush counts as failure.
    return fclose(out) == 0 && written == file.size();
}

int WritePng(const char *path, const std::vector<unsigned char> &rgb, int width, int height)
{
    return WritePngPixels(path, rgb, width, height, 3, false);
}

int WritePngRgba(const char *path, const std::vector<unsigned char> &rgba, int width, int height)
{
    return WritePngPixels(path, rgba, width, height, 4, false);
}

int WritePngRgbaDeflated(const char *path, const std::vector<unsigned char> &rgba, int width,
                         int height)
{
    return WritePngPixels(path, rgba, width, height, 4, true);
}
