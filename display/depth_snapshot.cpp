// The depth snapshot file.
#include "display/depth_snapshot.h"

#include "display/depth_image.h"
#include "display/show_message.h"
#include "platform/crt_file.h"

#include <stdlib.h>
#include <string.h>

const char *const DEPTH_SNAPSHOT_FILE = "depth_test.bmp";

static uint32_t RowSize(int width)
{
    return ((uint32_t)width * 3 + 3) & ~3u;
}

uint32_t DepthSnapshotSize(int width, int height)
{
    if (width <= 0 || height <= 0)
        return 0;
    uint64_t size = BMP_HEADERS_SIZE + ((uint64_t)width * 3 + 3) / 4 * 4 * (uint64_t)height;
    // _write reports what it wrote as an int.
    return size > 0x7FFFFFFFu ? 0 : (uint32_t)size;
}

static void Put16(uint8_t *at, uint32_t value)
{
    at[0] = (uint8_t)value;
    at[1] = (uint8_t)(value >> 8);
}

static void Put32(uint8_t *at, uint32_t value)
{
    Put16(at, value);
    Put16(at + 2, value >> 16);
}

static void PutHeaders(uint8_t *file, int width, int height, uint32_t imageSize)
{
    file[0] = 'B';
    file[1] = 'M';
    Put32(file + 2, BMP_HEADERS_SIZE + imageSize); // bfSize
    Put32(file + 10, BMP_HEADERS_SIZE);            // bfOffBits
    Put32(file + 14, 40);                          // biSize
    Put32(file + 18, (uint32_t)width);
    Put32(file + 22, (uint32_t)height); // positive
    Put16(file + 26, 1);                // biPlanes
    Put16(file + 28, 24);               // biBitCount
    Put32(file + 34, imageSize);        // biSizeImage
    // Reserved fields, compression, resolution and colour counts stay 0.
}

void ComposeDepthSnapshot(const float *depth, int width, int height, uint8_t *file)
{
    uint32_t rowSize = RowSize(width);
    uint32_t imageSize = rowSize * (uint32_t)height;
    memset(file, 0, BMP_HEADERS_SIZE + (size_t)imageSize);
    PutHeaders(file, width, height, imageSize);

    // The first row of the file is the target's top scan line.
    uint8_t *row = file + BMP_HEADERS_SIZE;
    for (int y = height - 1; y >= 0; y--, row += rowSize)
    {
        const float *line = depth + (size_t)y * (size_t)width;
        for (int x = 0; x < width; x++)
        {
            uint32_t bits;
            memcpy(&bits, &line[x], sizeof bits);
            uint8_t other = bits == DEPTH_EMPTY_BITS ? 255 : 0;
            row[3 * x + 0] = other; // blue
            row[3 * x + 1] = other; // green
            row[3 * x + 2] = 255;   // red
        }
    }
}

void WriteDepthSnapshot(const float *depth, int width, int height)
{
    uint32_t size = DepthSnapshotSize(width, height);
    uint8_t *file = size ? (uint8_t *)malloc(size) : 0;
    if (!file)
    {
        ShowMessage("Could not write '%s'.", DEPTH_SNAPSHOT_FILE);
        return;
    }
    ComposeDepthSnapshot(depth, width, height, file);

    // No _O_TRUNC: a longer file keeps its bytes past the new picture.
    int fd = _open(DEPTH_SNAPSHOT_FILE, _O_WRONLY | _O_CREAT | _O_BINARY, _S_IWRITE);
    if (fd < 0)
    {
        ShowMessage("Could not open '%s' to save.", DEPTH_SNAPSHOT_FILE);
        free(file);
        return;
    }
    int written = _write(fd, file, size);
    _close(fd);
    free(file);
    // A short write must not be reported as a saved picture.
    if (written < 0 || (uint32_t)written != size)
        ShowMessage("Could not write '%s'.", DEPTH_SNAPSHOT_FILE);
    else
        ShowMessage("Wrote image representation of depth buffer to '%s'.", DEPTH_SNAPSHOT_FILE);
}
