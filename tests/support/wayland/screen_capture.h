// The compositor's own pixels of the whole layout, as grim captures them:
// what a person sees on the screen, after the compositor's composition.
// Needs WAYLAND_DISPLAY (scripts/with-sway.sh) and grim.
#pragma once
#include <string>
#include <vector>

struct ScreenCapture
{
    int width, height;
    std::vector<unsigned char> rgb; // rows top to bottom, 3 bytes a pixel
};

// One capture (grim's PPM, read whole); false when grim fails.
bool CaptureScreen(ScreenCapture *capture);
// The same with the pointer's image drawn in, as the person sees it.
bool CaptureScreenWithCursor(ScreenCapture *capture);
// The pixel at (x, y) as 0xRRGGBB.
unsigned CapturePixel(const ScreenCapture &capture, int x, int y);
