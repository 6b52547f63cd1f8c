// The viewer's pose in world coordinates (Z up). All six values are zero at
// start and nothing in the program changes them; the view transform is built
// from it and the scene places its model and light relative to position.
#pragma once
#include "model/math3d.h"

struct Camera
{
    Float3 position;
    float pitch; // degrees
    float yaw;
    float roll;
};

// Written by nothing in the program (tests may pose it).
extern Camera g_camera;
