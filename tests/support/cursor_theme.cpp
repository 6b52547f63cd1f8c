// An Xcursor file, every field a little-endian 32-bit word: the file header
// (magic "Xcur", header size 16, version 1.0, the table's length), one table
// entry (image type, nominal size, where the chunk starts), then the image
// chunk: its header (size 36, image type, nominal size, version 1, width,
// height, hotspot x and y, delay) and width x height ARGB pixels.
#include "support/cursor_theme.h"

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <sys/stat.h>

#include <vector>

enum : uint32_t
{
    XCURSOR_MAGIC = 0x72756358u, // "Xcur" in file order
    FILE_HEADER_BYTES = 16,
    TABLE_ENTRY_BYTES = 12,
    IMAGE_TYPE = 0xFFFD0002u,
    IMAGE_HEADER_BYTES = 36
};

static void Put(std::vector<unsigned char> *bytes, uint32_t word)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes->push_back((unsigned char)(word >> shift));
}

static std::vector<unsigned char> SquareCursor(unsigned argb, int size)
{
    std::vector<unsigned char> bytes;
    const uint32_t side = (uint32_t)size;
    for (uint32_t word : {(uint32_t)XCURSOR_MAGIC, (uint32_t)FILE_HEADER_BYTES, 0x10000u, 1u})
        Put(&bytes, word);
    for (uint32_t word :
         {(uint32_t)IMAGE_TYPE, side, (uint32_t)(FILE_HEADER_BYTES + TABLE_ENTRY_BYTES)})
        Put(&bytes, word);
    for (uint32_t word :
         {(uint32_t)IMAGE_HEADER_BYTES, (uint32_t)IMAGE_TYPE, side, 1u, side, side, 0u, 0u, 0u})
        Put(&bytes, word);
    for (uint32_t i = 0; i < side * side; i++)
        Put(&bytes, argb);
    return bytes;
}

static bool WriteFile(const std::string &path, const std::vector<unsigned char> &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return fclose(file) == 0 && written;
}

bool WriteSquareCursorTheme(const std::string &icons, const std::string &theme, unsigned argb,
                            int size)
{
    std::string cursors = icons + "/" + theme + "/cursors";
    for (const std::string &folder : {icons, icons + "/" + theme, cursors})
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
    std::vector<unsigned char> file = SquareCursor(argb, size);
    return WriteFile(cursors + "/default", file) && WriteFile(cursors + "/left_ptr", file);
}
