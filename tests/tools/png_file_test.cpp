// The tools' PNG writer: the file must be a PNG any reader takes, so its
// framing is read back here byte by byte: the signature, the header's size
// and format, the stored deflate blocks (their lengths, complements and the
// last block's flag) joined back into the picture's rows, and the end chunk.
#include "support/file_bytes.h"
#include "png_file.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string>
#include <vector>

namespace
{

struct Chunk
{
    std::string type;
    std::vector<unsigned char> data;
    uint32_t crc;
};

uint32_t BigEndian32(const unsigned char *p)
{
    return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
}

// The chunks after the signature; false when one runs past the file's end.
bool SplitChunks(const std::vector<unsigned char> &file, std::vector<Chunk> *chunks)
{
    for (size_t at = 8; at < file.size();)
    {
        if (file.size() - at < 12)
            return false;
        uint32_t length = BigEndian32(&file[at]);
        if (file.size() - at - 12 < length)
            return false;
        Chunk chunk;
        chunk.type.assign((const char *)&file[at + 4], 4);
        chunk.data.assign(file.begin() + (long)at + 8, file.begin() + (long)(at + 8 + length));
        chunk.crc = BigEndian32(&file[at + 8 + length]);
        chunks->push_back(chunk);
        at += 12 + length;
    }
    return true;
}

// The bytes of a zlib stream made of stored blocks only.
void JoinStoredBlocks(const std::vector<unsigned char> &z, std::vector<unsigned char> *raw)
{
    ASSERT_GE(z.size(), 6u);
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0) << "zlib header check";
    EXPECT_EQ(z[0] & 0x0F, 8) << "deflate";
    size_t at = 2;
    bool last = false;
    while (!last)
    {
        ASSERT_LE(at + 5, z.size());
        ASSERT_EQ(z[at] & 0x06, 0) << "a stored block";
        last = z[at] & 1;
        unsigned length = z[at + 1] | z[at + 2] << 8;
        unsigned complement = z[at + 3] | z[at + 4] << 8;
        ASSERT_EQ(length ^ 0xFFFFu, complement);
        ASSERT_LE(at + 5 + length, z.size());
        raw->insert(raw->end(), z.begin() + (long)at + 5, z.begin() + (long)(at + 5 + length));
        at += 5 + length;
    }
    EXPECT_EQ(at + 4, z.size()) << "the checksum ends the stream";
}

} // namespace

TEST(PngFile, ReadsBackAsRowsOfRgbInStoredBlocks)
{
    // One block, and a picture whose rows need two blocks and a part of a
    // third (65535 bytes each).
    const struct
    {
        int width, height;
    } sizes[] = {{3, 2}, {200, 250}};
    TempFolder folder;
    for (const auto &size : sizes)
    {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        std::vector<unsigned char> rgb((size_t)size.width * size.height * 3);
        for (size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = (unsigned char)(i * 7 + i / 251);
        std::string path = folder.File("picture.png");
        ASSERT_EQ(WritePng(path.c_str(), rgb, size.width, size.height), 1);

        std::vector<unsigned char> file = ReadBytesFile(path);
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
        ASSERT_GE(file.size(), 8u);
        EXPECT_EQ(std::vector<unsigned char>(file.begin(), file.begin() + 8),
                  std::vector<unsigned char>(signature, signature + 8));
        std::vector<Chunk> chunks;
        ASSERT_TRUE(SplitChunks(file, &chunks));
        ASSERT_EQ(chunks.size(), 3u);

        ASSERT_EQ(chunks[0].type, "IHDR");
        ASSERT_EQ(chunks[0].data.size(), 13u);
        EXPECT_EQ(BigEndian32(&chunks[0].data[0]), (uint32_t)size.width);
        EXPECT_EQ(BigEndian32(&chunks[0].data[4]), (uint32_t)size.height);
        EXPECT_EQ(std::vector<unsigned char>(chunks[0].data.begin() + 8, chunks[0].data.end()),
                  std::vector<unsigned char>({8, 2, 0, 0, 0}))
            << "8-bit RGB, deflate, no interlace";

        ASSERT_EQ(chunks[1].type, "IDAT");
        std::vector<unsigned char> raw;
        JoinStoredBlocks(chunks[1].data, &raw);
        size_t row = (size_t)size.width * 3;
        ASSERT_EQ(raw.size(), (row + 1) * size.height);
        for (int y = 0; y < size.height; ++y)
        {
            EXPECT_EQ(raw[y * (row + 1)], 0) << "row " << y << " unfiltered";
            EXPECT_TRUE(std::equal(rgb.begin() + (long)(y * row),
                                   rgb.begin() + (long)((y + 1) * row),
                                   raw.begin() + (long)(y * (row + 1) + 1)))
                << "row " << y;
        }

        // The end chunk is the same in every PNG, its checksum included.
        EXPECT_EQ(chunks[2].type, "IEND");
        EXPECT_TRUE(chunks[2].data.empty());
        EXPECT_EQ(chunks[2].crc, 0xAE426082u);
    }
}

TEST(PngFile, AFolderThatIsNotThereFails)
{
    TempFolder folder;
    std::vector<unsigned char> rgb(3, 0);
    EXPECT_EQ(WritePng(folder.File("no/such/folder/x.png").c_str(), rgb, 1, 1), 0);
}
