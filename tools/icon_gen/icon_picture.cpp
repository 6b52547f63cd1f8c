// A small software rasterizer: the figure's triangles, seen from in front of
// its face (it looks along +Y, Z is up), are z-buffered on a fine grid of
// samples and lit by one light over the viewer's left shoulder; each pixel
// then averages its samples. The crop is the head with its antenna.
#include "icon_picture.h"

#include "nimbol_figure.h"

#include <math.h>

// ---- View -------------------------------------------------------------------

enum
{
    SAMPLES_PER_SIDE = 8 // per pixel and axis
};

// The viewer stands on +Y looking back at the face, so its right is -X.
struct FaceView
{
    double left; // screen x of the crop's left edge, in file units
    double top;  // z of the crop's top edge
    double side; // the crop's width and height
    int grid;    // samples across the whole picture
};

static double ScreenX(Vec3 p)
{
    return -p.x;
}

// The head and everything that hangs on it: the parts whose chain of
// parents passes through the part named "Head".
static int InHead(const Figure &figure, int part)
{
    for (int p = part; p >= 0; p = figure.parts[(size_t)p].parent)
        if (figure.parts[(size_t)p].name == "Head")
            return 1;
    return 0;
}

// The character itself: the parts under its first root (the body); the
// scenery objects are roots of their own and stay out of the picture.
static int InCharacter(const Figure &figure, int part)
{
    int p = part;
    while (figure.parts[(size_t)p].parent >= 0)
        p = figure.parts[(size_t)p].parent;
    return p == 0;
}

static FaceView CropToHead(const Figure &figure, int size)
{
    double minX = 1e30, maxX = -1e30, minZ = 1e30, maxZ = -1e30;
    for (size_t i = 0; i < figure.parts.size(); ++i)
    {
        if (!InHead(figure, (int)i))
            continue;
        for (const GenFace &face : figure.parts[i].mesh.faces)
        {
            const uint16_t corners[3] = {face.a, face.b, face.c};
            for (uint16_t c : corners)
            {
                Vec3 p = figure.parts[i].mesh.points[c];
                minX = fmin(minX, ScreenX(p));
                maxX = fmax(maxX, ScreenX(p));
                minZ = fmin(minZ, p.z);
                maxZ = fmax(maxZ, p.z);
            }
        }
    }
    FaceView view;
    view.side = fmax(maxX - minX, maxZ - minZ) * 1.04;
    view.left = (minX + maxX - view.side) * 0.5;
    view.top = (minZ + maxZ + view.side) * 0.5;
    view.grid = size * SAMPLES_PER_SIDE;
    return view;
}

// ---- Lighting ---------------------------------------------------------------

struct Shade
{
    double red, green, blue;
};

// Smooth normals: each point's is the area-weighted sum of its faces'.
static std::vector<Vec3> PointNormals(const GenMesh &mesh)
{
    std::vector<Vec3> normals(mesh.points.size(), Vec3{0.0, 0.0, 0.0});
    for (const GenFace &face : mesh.faces)
    {
        Vec3 a = mesh.points[face.a], b = mesh.points[face.b], c = mesh.points[face.c];
        Vec3 n = Cross(Sub(b, a), Sub(c, a));
        normals[face.a] = Add(normals[face.a], n);
        normals[face.b] = Add(normals[face.b], n);
        normals[face.c] = Add(normals[face.c], n);
    }
    for (Vec3 &n : normals)
        n = Unit(n);
    return normals;
}

static Shade LightSurface(const FigureMaterial &material, Vec3 normal)
{
    const Vec3 light = Unit({0.45, 0.8, 0.55});
    const Vec3 halfway = Unit(Add(light, {0.0, 1.0, 0.0}));
    double diffuse = fmax(0.0, DotD(normal, light));
    double gloss = 4.0 + material.shininess * 0.6;
    double highlight = 0.35 * pow(fmax(0.0, DotD(normal, halfway)), gloss);
    double lit = 0.38 + 0.62 * diffuse;
    Shade shade;
    shade.red = material.diffuse[0] * lit + material.specular[0] * highlight;
    shade.green = material.diffuse[1] * lit + material.specular[1] * highlight;
    shade.blue = material.diffuse[2] * lit + material.specular[2] * highlight;
    return shade;
}

// ---- Rasterizing ------------------------------------------------------------

struct SampleGrid
{
    int size;
    std::vector<double> depth; // nearest y so far; -inf where empty
    std::vector<Shade> shade;
};

struct ScreenPoint
{
    double x, y, depth;
};

static ScreenPoint ToGrid(const FaceView &view, Vec3 p)
{
    double scale = view.grid / view.side;
    return {(ScreenX(p) - view.left) * scale, (view.top - p.z) * scale, p.y};
}

static double EdgeValue(ScreenPoint a, ScreenPoint b, double x, double y)
{
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

static void DrawTriangle(SampleGrid *grid, const FigureMaterial &material, const ScreenPoint s[3],
                         const Vec3 n[3])
{
    double area = EdgeValue(s[0], s[1], s[2].x, s[2].y);
    if (fabs(area) < 1e-12)
        return;
    int x0 = (int)fmax(0.0, floor(fmin(s[0].x, fmin(s[1].x, s[2].x))));
    int x1 = (int)fmin(grid->size - 1.0, ceil(fmax(s[0].x, fmax(s[1].x, s[2].x))));
    int y0 = (int)fmax(0.0, floor(fmin(s[0].y, fmin(s[1].y, s[2].y))));
    int y1 = (int)fmin(grid->size - 1.0, ceil(fmax(s[0].y, fmax(s[1].y, s[2].y))));
    for (int y = y0; y <= y1; ++y)
    {
        for (int x = x0; x <= x1; ++x)
        {
            double cx = x + 0.5, cy = y + 0.5;
            double w0 = EdgeValue(s[1], s[2], cx, cy) / area;
            double w1 = EdgeValue(s[2], s[0], cx, cy) / area;
            double w2 = 1.0 - w0 - w1;
            if (w0 < 0.0 || w1 < 0.0 || w2 < 0.0)
                continue;
            double depth = w0 * s[0].depth + w1 * s[1].depth + w2 * s[2].depth;
            size_t at = (size_t)y * (size_t)grid->size + (size_t)x;
            if (depth <= grid->depth[at])
                continue;
            Vec3 normal = Unit(Add(Add(Mul(n[0], w0), Mul(n[1], w1)), Mul(n[2], w2)));
            grid->depth[at] = depth;
            grid->shade[at] = LightSurface(material, normal);
        }
    }
}

static void DrawPart(SampleGrid *grid, const FaceView &view, const Figure &figure,
                     const FigurePart &part)
{
    std::vector<Vec3> normals = PointNormals(part.mesh);
    for (const GenFace &face : part.mesh.faces)
    {
        const uint16_t corners[3] = {face.a, face.b, face.c};
        ScreenPoint s[3];
        Vec3 n[3];
        for (int k = 0; k < 3; ++k)
        {
            s[k] = ToGrid(view, part.mesh.points[corners[k]]);
            n[k] = normals[corners[k]];
        }
        DrawTriangle(grid, figure.materials[(size_t)face.material], s, n);
    }
}

// ---- Pixels -----------------------------------------------------------------

static uint8_t ToByte(double value)
{
    double clamped = fmin(255.0, fmax(0.0, value));
    return (uint8_t)floor(clamped + 0.5);
}

// A pixel is opaque when a third of its samples hit the figure, so that the
// antenna's thin stalk survives at 32 pixels; its colour is the mean of the
// samples that did. Its coverage (the soft edge of the desktop's icons) is
// the share of samples that hit.
static IconPixel ResolvePixel(const SampleGrid &grid, int px, int py)
{
    double red = 0.0, green = 0.0, blue = 0.0;
    int hits = 0;
    for (int sy = 0; sy < SAMPLES_PER_SIDE; ++sy)
    {
        for (int sx = 0; sx < SAMPLES_PER_SIDE; ++sx)
        {
            size_t at = (size_t)(py * SAMPLES_PER_SIDE + sy) * (size_t)grid.size +
                        (size_t)(px * SAMPLES_PER_SIDE + sx);
            if (grid.depth[at] == -INFINITY)
                continue;
            red += grid.shade[at].red;
            green += grid.shade[at].green;
            blue += grid.shade[at].blue;
            ++hits;
        }
    }
    IconPixel pixel = {0, 0, 0, 0, 0};
    if (hits == 0)
        return pixel;
    pixel.red = ToByte(red / hits);
    pixel.green = ToByte(green / hits);
    pixel.blue = ToByte(blue / hits);
    pixel.opaque = hits * 3 >= SAMPLES_PER_SIDE * SAMPLES_PER_SIDE;
    pixel.coverage = ToByte(255.0 * hits / (SAMPLES_PER_SIDE * SAMPLES_PER_SIDE));
    return pixel;
}

void DrawIconPicture(int size, IconPicture *picture)
{
    Figure figure;
    BuildFigure(&figure);
    FaceView view = CropToHead(figure, size);

    SampleGrid grid;
    grid.size = view.grid;
    grid.depth.assign((size_t)grid.size * (size_t)grid.size, -INFINITY);
    grid.shade.assign(grid.depth.size(), Shade{0.0, 0.0, 0.0});
    for (size_t i = 0; i < figure.parts.size(); ++i)
        if (InCharacter(figure, (int)i))
            DrawPart(&grid, view, figure, figure.parts[i]);

    picture->size = size;
    picture->pixels.resize((size_t)size * (size_t)size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            picture->pixels[(size_t)y * (size_t)size + (size_t)x] = ResolvePixel(grid, x, y);
}
