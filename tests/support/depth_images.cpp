/*
 * Makes depth images for tests: each starts blank, filled with the empty depth, and then has
 * pixels replaced. Drawing by screen position goes through At, which turns top-down rows into the
 * stored bottom-up order, while the noise image walks the stored array directly. The random images
 * seed their generator from an argument, so the same arguments repeat the same image with the same
 * standard library.
 */
#include "depth_images.h"

#include <math.h>
#include <random>

namespace
{

const float EMPTY = 1.0f;

// In an image 4 wide and 3 high, column 1 of screen row 0 is index 2 * 4 + 1 = 9. There is no
// bounds check, so callers must keep both coordinates inside the image.
float &At(DepthImage &image, int x, int screenY)
{
    return image.depth[(size_t)(image.height - 1 - screenY) * (size_t)image.width + (size_t)x];
}

DepthImage Blank(int width, int height)
{
    DepthImage image;
    image.width = width;
    image.height = height;
    image.depth.assign((size_t)width * (size_t)height, EMPTY);
    return image;
}

// A capsule from (ax, ay) to (bx, by) of radius r, drawn nearer than what it
// covers, at a depth that grows with the distance from its axis.
void Capsule(DepthImage &image, double ax, double ay, double bx, double by, double r, double z)
{
    // The box around the capsule, rounded outwards. The loops below clip it to the image, so a
    // capsule may lie partly or wholly outside.
    int x0 = (int)floor(fmin(ax, bx) - r), x1 = (int)ceil(fmax(ax, bx) + r);
    int y0 = (int)floor(fmin(ay, by) - r), y1 = (int)ceil(fmax(ay, by) + r);
    double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    for (int y = y0 < 0 ? 0 : y0; y <= y1 && y < image.height; y++)
        for (int x = x0 < 0 ? 0 : x0; x <= x1 && x < image.width; x++)
        {
            // t is the point of the axis nearest the pixel, and clamping it to 0..1 rounds the
            // ends. For an axis from (0, 0) to (10, 0), pixel (13, 4) gives 1.3, clamped to 1, and
            // a distance of 5. When both ends coincide t stays 0 and the shape is a disc, as for
            // the head and hands.
            double t = len2 > 0 ? ((x - ax) * dx + (y - ay) * dy) / len2 : 0;
            t = t < 0 ? 0 : (t > 1 ? 1 : t);
            double px = ax + t * dx - x, py = ay + t * dy - y;
            double d = sqrt(px * px + py * py);
            if (d > r)
                continue;
            // The depth runs from z on the axis to z + 0.05 at the edge, so the head goes from
            // 0.40 to 0.45.
            float depth = (float)(z + 0.05 * d / r);
            // Keeping the smaller depth acts as a depth test, so the order in which the parts are
            // drawn does not change the image.
            float &pixel = At(image, x, y);
            if (depth < pixel)
                pixel = depth;
        }
}

} // namespace

DepthImage DepthImageFromRows(const std::vector<std::string> &rows)
{
    // The first row sets the width, so later rows must be at least as long. No rows give a 0 x 0
    // image.
    DepthImage image = Blank(rows.empty() ? 0 : (int)rows[0].size(), (int)rows.size());
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
        {
            float value = EMPTY;
            switch (rows[(size_t)y][(size_t)x])
            {
            case 'X':
                value = 0.5f;
                break;
            case '>':
                value = 1.5f;
                break;
            case 'N':
                value = NAN;
                break;
            case '-':
                value = -0.0f;
                break;
            case 'I':
                value = INFINITY;
                break;
            case 'i':
                value = -INFINITY;
                break;
            // Other characters, '.' among them, leave the pixel empty.
            default:
                break;
            }
            At(image, x, y) = value;
        }
    return image;
}

DepthImage FigureDepthImage(int width, int height, unsigned pose)
{
    DepthImage image = Blank(width, height);
    // Each call of swing takes the next number, so adding, removing or moving one changes the pose
    // of everything drawn after it.
    std::mt19937 random(pose);
    std::uniform_real_distribution<double> swing(-0.9, 0.9);
    // Lengths are given for a height of 480 and scale with the height alone: at 240 the head's
    // radius is 16 pixels. A narrow image cuts the figure off at the sides.
    double s = height / 480.0;
    double cx = width * 0.5 + swing(random) * 40 * s, top = 40 * s;
    double shoulderY = top + 95 * s, hipY = top + 250 * s;
    // head, neck and body
    Capsule(image, cx, top + 40 * s, cx, top + 40 * s, 32 * s, 0.40);
    Capsule(image, cx, top + 70 * s, cx, shoulderY, 14 * s, 0.42);
    Capsule(image, cx, shoulderY + 20 * s, cx, hipY - 20 * s, 52 * s, 0.45);
    // arms swinging from the shoulders, with forearms
    for (int side = -1; side <= 1; side += 2)
    {
        double angle = swing(random) * 1.4;
        double sx = cx + side * 55 * s, sy = shoulderY;
        // The angle stays within 1.26 radians of straight down. Taking its absolute value and
        // multiplying by side puts the elbow outwards on both arms, below the shoulder.
        double ex = sx + side * sin(fabs(angle)) * 80 * s, ey = sy + cos(angle) * 80 * s;
        double hx = ex + side * 30 * s * (1 + swing(random)), hy = ey + 70 * s;
        Capsule(image, sx, sy, ex, ey, 14 * s, 0.35);
        Capsule(image, ex, ey, hx, hy, 11 * s, 0.33);
        Capsule(image, hx, hy, hx, hy, 15 * s, 0.32); // hand
    }
    // legs
    for (int side = -1; side <= 1; side += 2)
    {
        double kx = cx + side * (28 + 10 * swing(random)) * s, ky = hipY + 90 * s;
        Capsule(image, cx + side * 26 * s, hipY, kx, ky, 22 * s, 0.5);
        Capsule(image, kx, ky, kx + side * 8 * s, height - 25 * s, 18 * s, 0.55);
        Capsule(image, kx + side * 8 * s, height - 22 * s, kx + side * 30 * s, height - 18 * s,
                12 * s, 0.55); // foot
    }
    return image;
}

DepthImage StripesDepthImage(int width, int height)
{
    DepthImage image = Blank(width, height);
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x += 2)
            At(image, x, y) = 0.5f;
    return image;
}

DepthImage CheckerDepthImage(int width, int height)
{
    DepthImage image = Blank(width, height);
    // Odd rows start at column 1, which keeps x + y even.
    for (int y = 0; y < height; y++)
        for (int x = y % 2; x < width; x += 2)
            At(image, x, y) = 0.5f;
    return image;
}

DepthImage NoiseDepthImage(int width, int height, unsigned seed, double meanRun, bool oddValues)
{
    DepthImage image = Blank(width, height);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const float odd[] = {NAN,   -NAN,  1.5f, INFINITY,    -INFINITY,
                         -0.5f, -0.0f, 0.0f, 0.99999994f, 1.0000001f};
    bool model = false;
    for (float &pixel : image.depth)
    {
        // The state flips with a chance of 1 / meanRun at each pixel, so 8 gives runs of about 8
        // pixels. Runs carry on from the end of one row into the next.
        if (unit(random) * meanRun < 1.0)
            model = !model;
        // The extra number is drawn only with oddValues set, so the same seed gives different runs
        // with and without it.
        if (oddValues && unit(random) < 0.15)
            pixel = odd[random() % (sizeof odd / sizeof odd[0])];
        else if (model)
            pixel = (float)unit(random);
    }
    return image;
}
