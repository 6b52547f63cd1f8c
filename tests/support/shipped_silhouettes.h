// Depth images of the shipped model as the running toy draws it: the scene
// script at several frame times, drawn into a 640 x 480 off-screen context
// and read back. Needs "nimbol.3ds" in the working directory.
#pragma once
#include "depth_images.h"

#include <vector>

// `count` frames, a quarter of a second apart from 20 s on; empty when the
// model or a GL context is not to be had. Leaves no GL context current.
std::vector<DepthImage> ShippedModelDepthImages(int count);
