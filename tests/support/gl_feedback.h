// What the current GL context would draw, caught in feedback mode: every
// polygon after transformation and clipping, with its vertices' window
// positions, colours and texture coordinates. Real GL, nothing rasterised.
#pragma once
#include <functional>
#include <vector>

struct FeedbackVertex
{
    float x, y, z;    // window coordinates; z is the depth in [0, 1]
    float r, g, b, a; // colour
    float s, t;       // texture coordinate
};

using FeedbackPolygon = std::vector<FeedbackVertex>;

// Runs draw with the context in feedback mode and returns its polygons in
// drawing order. Points, lines and pixel operations fail the calling test.
std::vector<FeedbackPolygon> CaptureFeedback(const std::function<void()> &draw);
