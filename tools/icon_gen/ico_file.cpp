// Layout: ICONDIR (6 bytes), one 16-byte ICONDIRENTRY per image, then the
// images. An image is a 40-byte BITMAPINFOHEADER whose height counts the
// colour rows and the mask rows together, the palette as blue, green, red,
// 0, the colour rows and then the mask rows, both bottom-up and each padded
// to a multiple of 4 bytes. All numbers are little-endian.
#include "ico_file.h"

#include <stddef.h>

static void PutU8(std::vector<unsigned char> *bytes, unsigned value)
{
    bytes->push_back((unsigned char)value);
}

static void PutU16(std::vector<unsigned char> *bytes, unsigned value)
{
    PutU8(bytes, value & 0xFF);
    PutU8(bytes, (value >> 8) & 0xFF);
}

static void PutU32(std::vector<unsigned char> *bytes, unsigned long value)
{
    PutU16(bytes, (unsigned)(value & 0xFFFF));
    PutU16(bytes, (unsigned)((value >> 16) & 0xFFFF));
}

static int BitCount(const PaletteImage &image)
{
    return image.palette.size() <= 16 ? 4 : 8;
}

static size_t RowBytes(int width, int bits)
{
    return (size_t)((width * bits + 31) / 32) * 4;
}

static void PutColourRows(const PaletteImage &image, std::vector<unsigned char> *bytes)
{
    int bits = BitCount(image);
    size_t rowBytes = RowBytes(image.size, bits);
    for (int y = image.size - 1; y >= 0; --y)
    {
        std::vector<unsigned char> row(rowBytes, 0);
        for (int x = 0; x < image.size; ++x)
        {
            unsigned index = image.indices[(size_t)y * (size_t)image.size + (size_t)x];
            if (bits == 8)
                row[(size_t)x] = (unsigned char)index;
            else
                row[(size_t)x / 2] |= (unsigned char)(x % 2 == 0 ? index << 4 : index);
        }
        bytes->insert(bytes->end(), row.begin(), row.end());
    }
}

// A set mask bit lets the screen show through.
static void PutMaskRows(const PaletteImage &image, std::vector<unsigned char> *bytes)
{
    size_t rowBytes = RowBytes(image.size, 1);
    for (int y = image.size - 1; y >= 0; --y)
    {
        std::vector<unsigned char> row(rowBytes, 0);
        for (int x = 0; x < image.size; ++x)
            if (!image.opaque[(size_t)y * (size_t)image.size + (size_t)x])
                row[(size_t)x / 8] |= (unsigned char)(0x80 >> (x % 8));
        bytes->insert(bytes->end(), row.begin(), row.end());
    }
}

static void PutImage(const PaletteImage &image, std::vector<unsigned char> *bytes)
{
    int bits = BitCount(image);
    size_t pixelBytes = (RowBytes(image.size, bits) + RowBytes(image.size, 1)) * (size_t)image.size;
    PutU32(bytes, 40);
    PutU32(bytes, (unsigned long)image.size);
    PutU32(bytes, (unsigned long)image.size * 2);
    PutU16(bytes, 1);
    PutU16(bytes, (unsigned)bits);
    PutU32(bytes, 0); // uncompressed
    PutU32(bytes, (unsigned long)pixelBytes);
    PutU32(bytes, 0);
    PutU32(bytes, 0);
    PutU32(bytes, 0); // every palette entry is used
    PutU32(bytes, 0);
    for (const PaletteColour &c : image.palette)
    {
        PutU8(bytes, c.blue);
        PutU8(bytes, c.green);
        PutU8(bytes, c.red);
        PutU8(bytes, 0);
    }
    PutColourRows(image, bytes);
    PutMaskRows(image, bytes);
}

void BuildIconFile(const std::vector<PaletteImage> &images, std::vector<unsigned char> *bytes)
{
    std::vector<std::vector<unsigned char>> bodies(images.size());
    for (size_t i = 0; i < images.size(); ++i)
        PutImage(images[i], &bodies[i]);

    bytes->clear();
    PutU16(bytes, 0);
    PutU16(bytes, 1); // an icon, not a cursor
    PutU16(bytes, (unsigned)images.size());
    unsigned long offset = 6 + 16 * (unsigned long)images.size();
    for (size_t i = 0; i < images.size(); ++i)
    {
        const PaletteImage &image = images[i];
        PutU8(bytes, (unsigned)image.size);
        PutU8(bytes, (unsigned)image.size);
        PutU8(bytes, image.palette.size() < 256 ? (unsigned)image.palette.size() : 0);
        PutU8(bytes, 0);
        PutU16(bytes, 1);
        PutU16(bytes, (unsigned)BitCount(image));
        PutU32(bytes, (unsigned long)bodies[i].size());
        PutU32(bytes, offset);
        offset += (unsigned long)bodies[i].size();
    }
    for (const std::vector<unsigned char> &body : bodies)
        bytes->insert(bytes->end(), body.begin(), body.end());
}
