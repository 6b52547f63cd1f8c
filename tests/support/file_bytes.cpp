/*
 * Moves whole files to and from byte vectors through binary streams, so line endings are not
 * translated.
 */
#include "file_bytes.h"

#include <stdio.h>

bool WriteBytesFile(const std::string &path, const std::vector<unsigned char> &bytes)
{
    FILE *file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    size_t written = bytes.empty() ? 0 : fwrite(bytes.data(), 1, bytes.size(), file);
    // Buffered bytes may reach the disk only at fclose, so a write error can first show here and
    // its result counts too.
    int closed = fclose(file);
    return written == bytes.size() && closed == 0;
}

std::vector<unsigned char> ReadBytesFile(const std::string &path)
{
    std::vector<unsigned char> bytes;
    FILE *file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    unsigned char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    fclose(file);
    return bytes;
}
