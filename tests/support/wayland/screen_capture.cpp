// grim writes a binary PPM (P6, maxval 255) on stdout.
#include "support/wayland/screen_capture.h"

#include "support/command_output.h"

#include <stdio.h>

// Checks the exit status, the header and the length before it touches *capture, so a false return
// leaves the caller's capture as it was.
static bool Capture(const char *command, ScreenCapture *capture)
{
    int status = -1;
    std::string ppm = RunCommandOutput(command, &status);
    int width = 0, height = 0, maxval = 0, header = 0;
    if (status != 0 ||
        sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &header) != 3 ||
        maxval != 255 || width <= 0 || height <= 0)
        return false;
    // %n gave the header's length without counting as a conversion: "P6 640 480 255" is 14 bytes,
    // so the pixels start at offset 15.
    size_t start = (size_t)header + 1; // one white space after maxval
    size_t size = (size_t)width * height * 3;
    if (ppm.size() < start + size)
        return false;
    capture->width = width;
    capture->height = height;
    capture->rgb.assign(ppm.begin() + start, ppm.begin() + start + size);
    return true;
}

bool CaptureScreen(ScreenCapture *capture)
{
    return Capture("grim -t ppm -", capture);
}

bool CaptureScreenWithCursor(ScreenCapture *capture)
{
    return Capture("grim -c -t ppm -", capture);
}

unsigned CapturePixel(const ScreenCapture &capture, int x, int y)
{
    // x and y must lie inside the capture. At width 640, pixel (2, 1) starts at byte (640 + 2) * 3
    // = 1926.
    const unsigned char *p = &capture.rgb[((size_t)y * capture.width + x) * 3];
    return (unsigned)p[0] << 16 | (unsigned)p[1] << 8 | p[2];
}
