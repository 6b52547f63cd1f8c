/*
 * Turns a chain of rings between two poles into triangles. AddSweep pushes the start pole, the
 * rings and the end pole as points, then joins neighbouring levels with faces by the indices
 * PushPoint handed out. PushFace gives each face the look of its band. Points and faces are
 * appended, so one mesh can collect several sweeps.
 */
#include "sweep_mesh.h"

#include <assert.h>

static const double PI = 3.14159265358979323846;

static uint16_t PushPoint(GenMesh *mesh, Vec3 point, double u, double v)
{
    // Faces store 16-bit indices; the last point accepted gets index 0xFFFE.
    assert(mesh->points.size() < 0xFFFF);
    mesh->points.push_back(point);
    mesh->uvs.push_back({u, v});
    return (uint16_t)(mesh->points.size() - 1);
}

void AddLoosePoint(GenMesh *mesh, Vec3 point)
{
    PushPoint(mesh, point, 0.0, 0.0);
}

// The ring's point at step `step` of `segments`. The seam's closing point
// repeats the first one exactly (its own texture coordinate aside), so that
// welding by position finds the surface closed.
static Vec3 RingPoint(const SweepRing &ring, int step, int segments, double startAngle)
{
    double angle = startAngle + 2.0 * PI * (double)(step % segments) / (double)segments;
    Vec3 offset =
        Add(Mul(ring.u, ring.radiusU * cos(angle)), Mul(ring.v, ring.radiusV * sin(angle)));
    return Add(ring.centre, offset);
}

static void PushFace(GenMesh *mesh, const Sweep &sweep, size_t band, uint16_t a, uint16_t b,
                     uint16_t c)
{
    // A band past the end of either list takes the sweep's own value, so the lists may be empty or
    // short.
    int material = band < sweep.bandMaterial.size() ? sweep.bandMaterial[band] : sweep.material;
    uint32_t smooth = band < sweep.bandSmooth.size() ? sweep.bandSmooth[band] : sweep.smoothGroup;
    mesh->faces.push_back({a, b, c, material, smooth});
}

void AddSweep(GenMesh *mesh, const Sweep &sweep)
{
    assert(!sweep.rings.empty() && sweep.segments >= 3);
    const int segments = sweep.segments;
    const size_t ringCount = sweep.rings.size();
    // Counts the gaps between levels, poles included: three rings give v = 0, 0.25, 0.5, 0.75 and
    // 1.
    const double levels = (double)(ringCount + 1);

    uint16_t start = PushPoint(mesh, sweep.startPole, 0.5, 0.0);
    std::vector<uint16_t> ringStart(ringCount);
    for (size_t i = 0; i < ringCount; ++i)
    {
        // The extra closing point has u = 1 where the first has 0, so the texture does not run
        // backwards across the last face.
        for (int j = 0; j <= segments; ++j)
        {
            Vec3 p = RingPoint(sweep.rings[i], j, segments, sweep.startAngle);
            uint16_t index = PushPoint(mesh, p, (double)j / segments, (double)(i + 1) / levels);
            if (j == 0)
                ringStart[i] = index;
        }
    }
    uint16_t end = PushPoint(mesh, sweep.endPole, 0.5, 1.0);

    for (int j = 0; j < segments; ++j)
    {
        uint16_t first = (uint16_t)(ringStart[0] + j);
        // Seen from outside, the ring runs clockwise at this pole, so its two points are swapped
        // here but not at the end pole.
        PushFace(mesh, sweep, 0, start, (uint16_t)(first + 1), first);
    }
    for (size_t i = 0; i + 1 < ringCount; ++i)
    {
        for (int j = 0; j < segments; ++j)
        {
            // In an empty mesh with 4 segments the rings start at 1 and 6, so the first quad is 1,
            // 2, 7, 6, split from a to c.
            uint16_t a = (uint16_t)(ringStart[i] + j);
            uint16_t b = (uint16_t)(a + 1);
            uint16_t d = (uint16_t)(ringStart[i + 1] + j);
            uint16_t c = (uint16_t)(d + 1);
            PushFace(mesh, sweep, i + 1, a, b, c);
            PushFace(mesh, sweep, i + 1, a, c, d);
        }
    }
    for (int j = 0; j < segments; ++j)
    {
        uint16_t last = (uint16_t)(ringStart[ringCount - 1] + j);
        PushFace(mesh, sweep, ringCount, last, (uint16_t)(last + 1), end);
    }
}
