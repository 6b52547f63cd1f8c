// The icon files in the tree: what the generator makes now (so that a change
// of the figure shows up as a stale icon), a well-formed icon group of the
// three images, and the X window's icon pixels equal to the .ico's, decoded
// here independently of the generator.
#include "ico_file.h"
#include "icon_set.h"
#include "platform/linux/shared/linux_icon_images.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

typedef std::vector<unsigned char> Bytes;

const char *const STALE =
    "stale; write it anew with `cmake --build <dir> --target quorblenimbol-icon`";

Bytes ReadTreeFile(const std::string &relative)
{
    std::ifstream in(std::string(QN_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned U16(const Bytes &b, size_t at)
{
    return b[at] | (unsigned)b[at + 1] << 8;
}

uint32_t U32(const Bytes &b, size_t at)
{
    return U16(b, at) | (uint32_t)U16(b, at + 2) << 16;
}

// One image of an .ico as ARGB pixels, rows from the top: alpha 0 where the
// mask is set, else 255 with the palette colour.
struct DecodedImage
{
    int width = 0, height = 0, bitCount = 0, colourCount = 0;
    std::vector<uint32_t> argb;
    std::vector<uint32_t> colourWhereMasked; // the colour bits under set mask bits
};

std::vector<DecodedImage> DecodeIco(const Bytes &ico)
{
    std::vector<DecodedImage> images;
    unsigned count = U16(ico, 4);
    for (unsigned i = 0; i < count; ++i)
    {
        size_t entry = 6 + 16 * (size_t)i;
        size_t at = U32(ico, entry + 12);
        DecodedImage image;
        image.width = (int)U32(ico, at + 4);
        image.height = (int)U32(ico, at + 8) / 2;
        image.bitCount = (int)U16(ico, at + 14);
        image.colourCount = ico[entry + 2];
        size_t palette = at + U32(ico, at);
        size_t colours = palette + 4 * ((size_t)1 << image.bitCount);
        size_t colourRow = (size_t)((image.width * image.bitCount + 31) / 32) * 4;
        size_t mask = colours + colourRow * (size_t)image.height;
        size_t maskRow = (size_t)((image.width + 31) / 32) * 4;
        for (int y = 0; y < image.height; ++y)
        {
            int fileRow = image.height - 1 - y; // bottom-up
            for (int x = 0; x < image.width; ++x)
            {
                unsigned char packed =
                    ico[colours + colourRow * (size_t)fileRow + (size_t)(x * image.bitCount / 8)];
                unsigned index = image.bitCount == 8 ? packed : (x % 2 ? packed & 15 : packed >> 4);
                size_t p = palette + 4 * (size_t)index;
                uint32_t rgb = (uint32_t)ico[p + 2] << 16 | (uint32_t)ico[p + 1] << 8 | ico[p];
                bool masked =
                    ico[mask + maskRow * (size_t)fileRow + (size_t)x / 8] & (0x80 >> (x % 8));
                image.argb.push_back(masked ? 0 : 0xFF000000u | rgb);
                if (masked)
                    image.colourWhereMasked.push_back(rgb);
            }
        }
        images.push_back(image);
    }
    return images;
}

// ---- The files are the generator's ------------------------------------------

TEST(IconFilesTest, TreeHoldsWhatTheGeneratorMakesNow)
{
    std::vector<PaletteImage> images;
    BuildIconImages(&images);
    Bytes ico;
    BuildIconFile(images, &ico);
    EXPECT_TRUE(ico == ReadTreeFile("resources/quorblenimbol.ico"))
        << "resources/quorblenimbol.ico " << STALE;
    std::string script = IconResourceScript();
    EXPECT_TRUE(Bytes(script.begin(), script.end()) == ReadTreeFile("resources/quorblenimbol.rc"))
        << "resources/quorblenimbol.rc " << STALE;
    std::string x11 = X11IconImagesSource();
    EXPECT_TRUE(Bytes(x11.begin(), x11.end()) ==
                ReadTreeFile("platform/linux/shared/linux_icon_images.cpp"))
        << "platform/linux/shared/linux_icon_images.cpp " << STALE;
}

// ---- The icon group ---------------------------------------------------------

TEST(IconFilesTest, IcoIsTheGroupOfThreeImagesLaidEndToEnd)
{
    Bytes ico = ReadTreeFile("resources/quorblenimbol.ico");
    ASSERT_GE(ico.size(), 6u + 3 * 16);
    EXPECT_EQ(U16(ico, 0), 0u);
    EXPECT_EQ(U16(ico, 2), 1u) << "an icon, not a cursor";
    ASSERT_EQ(U16(ico, 4), 3u);

    const struct
    {
        unsigned size, colourCount, bitCount;
    } expected[3] = {{32, 16, 4}, {48, 0, 8}, {32, 0, 8}};
    size_t next = 6 + 3 * 16;
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        size_t entry = 6 + 16 * i;
        EXPECT_EQ(ico[entry], expected[i].size);
        EXPECT_EQ(ico[entry + 1], expected[i].size);
        EXPECT_EQ(ico[entry + 2], expected[i].colourCount);
        EXPECT_EQ(U16(ico, entry + 4), 1u) << "planes";
        EXPECT_EQ(U16(ico, entry + 6), expected[i].bitCount);
        uint32_t length = U32(ico, entry + 8), offset = U32(ico, entry + 12);
        EXPECT_EQ(offset, next) << "images follow one another";
        next = offset + length;
        ASSERT_LE(next, ico.size());

        // The bitmap header: both halves in the height, the palette in full,
        // rows padded to 4 bytes.
        unsigned size = expected[i].size, bits = expected[i].bitCount;
        EXPECT_EQ(U32(ico, offset), 40u);
        EXPECT_EQ(U32(ico, offset + 4), size);
        EXPECT_EQ(U32(ico, offset + 8), 2 * size);
        EXPECT_EQ(U16(ico, offset + 14), bits);
        EXPECT_EQ(U32(ico, offset + 16), 0u) << "uncompressed";
        size_t rows = (size * bits / 8 + 3) / 4 * 4 * size + (size / 8 + 3) / 4 * 4 * size;
        EXPECT_EQ(length, 40 + 4 * (1u << bits) + rows);
    }
    EXPECT_EQ(next, ico.size()) << "nothing after the last image";
}

// Where the mask lets the screen through, the colour must be black, or the
// screen would show tinted; the figure fills the middle and not the corners.
TEST(IconFilesTest, EachImageIsTheFaceOnAClearGround)
{
    std::vector<DecodedImage> images = DecodeIco(ReadTreeFile("resources/quorblenimbol.ico"));
    ASSERT_EQ(images.size(), 3u);
    for (const DecodedImage &image : images)
    {
        SCOPED_TRACE(image.width);
        for (uint32_t rgb : image.colourWhereMasked)
            ASSERT_EQ(rgb, 0u);
        int w = image.width, h = image.height;
        for (int corner : {0, w - 1, (h - 1) * w, h * w - 1})
            EXPECT_EQ(image.argb[(size_t)corner], 0u) << "corner " << corner;
        size_t opaque = 0, dark = 0;
        for (uint32_t p : image.argb)
        {
            opaque += (p >> 24) != 0;
            dark += (p >> 24) && ((p >> 16) & 255) < 80 && ((p >> 8) & 255) < 80;
        }
        EXPECT_GT(opaque, (size_t)(w * h) / 3) << "the head fills much of the picture";
        EXPECT_GT(dark, 2u) << "the pupils";
        // The middle of the head is its skin: orange, red above green above blue.
        uint32_t middle = image.argb[(size_t)(h / 2 + h / 8) * (size_t)w + (size_t)(w / 2)];
        ASSERT_EQ(middle >> 24, 255u);
        EXPECT_GT((middle >> 16) & 255, (middle >> 8) & 255);
        EXPECT_GT((middle >> 8) & 255, middle & 255);
    }
}

// ---- The X window's icon ----------------------------------------------------

// The panel shows the icon beside the figure on the desktop, at the sizes it
// asks for: 16, 32 and 48 pixels, the face pink as the toy's light makes it
// (red 1.3 times green or more, green and blue alike), the corners clear.
TEST(IconFilesTest, X11IconIsTheFaceAsOnTheScreenAt16And32And48)
{
    ASSERT_EQ(LINUX_ICON_IMAGE_COUNT, 3);
    const int sizes[] = {16, 32, 48};
    for (int i = 0; i < LINUX_ICON_IMAGE_COUNT; ++i)
    {
        const LinuxIconImage &image = LINUX_ICON_IMAGES[i];
        SCOPED_TRACE(image.width);
        ASSERT_EQ(image.width, sizes[i]);
        ASSERT_EQ(image.height, sizes[i]);
        int w = image.width, h = image.height;
        for (int corner : {0, w - 1, (h - 1) * w, h * w - 1})
            EXPECT_EQ(image.pixels[corner], 0u) << "corner " << corner;
        size_t opaque = 0, pink = 0;
        for (int k = 0; k < w * h; ++k)
        {
            uint32_t p = image.pixels[k];
            int red = (p >> 16) & 255, green = (p >> 8) & 255, blue = p & 255;
            if ((p >> 24) != 255)
                continue;
            opaque++;
            pink += red * 10 >= green * 13 && abs(green - blue) <= 8;
        }
        EXPECT_GT(opaque, (size_t)(w * h) / 4) << "the head fills much of the picture";
        EXPECT_EQ(pink, opaque) << "every opaque pixel is the figure's pink";
    }
}

} // namespace
