// The built program carries the icon group 102 exactly as the icon file
// holds it: three images (32 x 32 in 16 colours, 48 x 48 and 32 x 32 in 256),
// each the file's own bytes, and the system makes icons of them.
#include "platform/win_user.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <vector>

namespace
{

typedef std::vector<unsigned char> Bytes;

Bytes ReadWholeFile(const char *path)
{
    return ReadBytesFile(path);
}

unsigned U16(const unsigned char *p)
{
    return p[0] | (unsigned)p[1] << 8;
}

uint32_t U32(const unsigned char *p)
{
    return U16(p) | (uint32_t)U16(p + 2) << 16;
}

// A resource's bytes, empty when the module has none of that name.
Bytes ResourceBytes(HMODULE module, LPCSTR name, LPCSTR type)
{
    HRSRC found = FindResourceA(module, name, type);
    if (!found)
        return Bytes();
    HGLOBAL loaded = LoadResource(module, found);
    const unsigned char *data = (const unsigned char *)LockResource(loaded);
    if (!data)
        return Bytes();
    return Bytes(data, data + SizeofResource(module, found));
}

class ExeIconTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        module = LoadLibraryExA(QN_PROGRAM_RELATIVE, NULL, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr) << "cannot open " << QN_PROGRAM_RELATIVE;
        icoFile = ReadWholeFile(QN_ICON_FILE_RELATIVE);
        ASSERT_GT(icoFile.size(), 6u + 3 * 16) << "cannot read " << QN_ICON_FILE_RELATIVE;
    }
    void TearDown() override
    {
        if (module)
            FreeLibrary(module);
    }
    HMODULE module = NULL;
    Bytes icoFile;
};

// The group directory: a 6-byte head, then 14 bytes per image (the .ico's
// 16-byte entry with the offset replaced by a 2-byte resource number).
TEST_F(ExeIconTest, GroupHoldsTheThreeImagesOfTheIconFile)
{
    Bytes group =
        ResourceBytes(module, MAKEINTRESOURCEA(102), MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */);
    ASSERT_EQ(group.size(), 6u + 3 * 14);
    EXPECT_EQ(U16(&group[2]), 1u) << "an icon group";
    ASSERT_EQ(U16(&group[4]), 3u);

    const struct
    {
        unsigned size, colourCount, bitCount;
    } expected[3] = {{32, 16, 4}, {48, 0, 8}, {32, 0, 8}};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const unsigned char *entry = &group[6 + 14 * (size_t)i];
        EXPECT_EQ(entry[0], expected[i].size);
        EXPECT_EQ(entry[1], expected[i].size);
        EXPECT_EQ(entry[2], expected[i].colourCount);
        EXPECT_EQ(U16(entry + 6), expected[i].bitCount);

        // The image resource is the file's image, byte for byte.
        const unsigned char *fileEntry = &icoFile[6 + 16 * (size_t)i];
        Bytes image = ResourceBytes(module, MAKEINTRESOURCEA(U16(entry + 12)),
                                    MAKEINTRESOURCEA(3) /* RT_ICON */);
        ASSERT_EQ(image.size(), U32(fileEntry + 8));
        ASSERT_EQ(U32(entry + 8), U32(fileEntry + 8));
        size_t offset = U32(fileEntry + 12);
        ASSERT_LE(offset + image.size(), icoFile.size());
        EXPECT_EQ(memcmp(image.data(), &icoFile[offset], image.size()), 0);
    }
}

// What the system makes of the group for each size it asks for.
TEST_F(ExeIconTest, SystemMakesIconsOfEachSize)
{
    for (int size : {32, 48})
    {
        SCOPED_TRACE(size);
        HICON icon = (HICON)LoadImageA(module, MAKEINTRESOURCEA(102), IMAGE_ICON, size, size, 0);
        ASSERT_NE(icon, nullptr);
        ICONINFO info;
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP colour;
        ASSERT_EQ(GetObjectA(info.hbmColor, sizeof colour, &colour), (int)sizeof colour);
        EXPECT_EQ(colour.bmWidth, size);
        EXPECT_EQ(colour.bmHeight, size);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

} // namespace
