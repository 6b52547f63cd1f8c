// The depth snapshot: the depth image as a two-colour 24-bit BMP, white
// where the scene left a pixel empty (depth exactly 1.0), red elsewhere,
// written to "depth_test.bmp" in the current directory on request.
#pragma once
#include <stdint.h>

extern const char *const DEPTH_SNAPSHOT_FILE; // "depth_test.bmp"

enum
{
    BMP_HEADERS_SIZE = 54 // the file header (14) and the information header (40)
};

// The bytes of the whole file for a width x height image; 0 when a side is
// not positive or the file would pass 2 GiB, more than one _write reports.
uint32_t DepthSnapshotSize(int width, int height);

// Composes the file into `file` (DepthSnapshotSize bytes): the headers, then
// the rows from the top scan line down, each padded with zeros to 4 bytes.
void ComposeDepthSnapshot(const float *depth, int width, int height, uint8_t *file);

// Composes the file in memory and writes it with one call, over an existing
// file without truncating it; reports the outcome with ShowMessage: a file
// that did not open, a picture that could not be made or was written short,
// or the picture written.
void WriteDepthSnapshot(const float *depth, int width, int height);
