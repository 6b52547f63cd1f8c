// Depth images for the shape tests and benchmarks: row-major floats with the
// rows bottom-up, as glReadPixels gives them. 1.0 is an empty pixel.
#pragma once
#include <string>
#include <vector>

struct DepthImage
{
    int width;
    int height;
    std::vector<float> depth;
};

// From text rows, top screen row first: '.' empty (1.0), 'X' model (0.5),
// '>' beyond the far plane (1.5), 'N' NaN, '-' minus zero, 'I' +infinity,
// 'i' -infinity.
DepthImage DepthImageFromRows(const std::vector<std::string> &rows);

// A standing figure of ellipses and capsules (head, body, arms, legs) at a
// pose chosen by `pose`, with smoothly varying depths: what a rendered model
// gives.
DepthImage FigureDepthImage(int width, int height, unsigned pose);

// 1-pixel vertical stripes: model on even columns.
DepthImage StripesDepthImage(int width, int height);

// 1-pixel checkerboard: model where x + y is even.
DepthImage CheckerDepthImage(int width, int height);

// Noise: runs of model and empty pixels about `meanRun` pixels long; with
// `oddValues`, some pixels anywhere hold NaN, values above 1.0, infinities,
// negative values or the floats next to 1.0.
DepthImage NoiseDepthImage(int width, int height, unsigned seed, double meanRun, bool oddValues);
