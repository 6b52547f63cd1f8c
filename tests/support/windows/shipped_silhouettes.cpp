// The Windows build's tests run without a display, so no GL context is to be
// had for drawing the shipped model: the frames are drawn by the Linux build
// only (support/shipped_silhouettes.cpp).
#include "../shipped_silhouettes.h"

std::vector<DepthImage> ShippedModelDepthImages(int)
{
    return std::vector<DepthImage>();
}
