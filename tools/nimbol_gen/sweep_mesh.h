// Closed meshes swept from a chain of rings between two poles. Spheres,
// capsules, eyes, tubes, discs and boxes are all such sweeps, so that every
// part of the figure is closed and wound the same way: counter-clockwise seen
// from outside.
#pragma once
#include "vec3d.h"

#include <stdint.h>
#include <vector>

struct GenFace
{
    uint16_t a, b, c;
    int material;         // index into the file's material list
    uint32_t smoothGroup; // 0: the face is drawn flat in a modelling tool
};

struct GenUv
{
    double u, v;
};

struct GenMesh
{
    std::vector<Vec3> points;
    std::vector<GenUv> uvs; // one per point
    std::vector<GenFace> faces;
};

// One ring: an ellipse about `centre` in the plane of the unit vectors `u`
// and `v`, with u x v pointing the way the sweep travels, so that the
// surface's outside is where the ring's radius points.
struct SweepRing
{
    Vec3 centre;
    Vec3 u;
    Vec3 v;
    double radiusU;
    double radiusV;
};

// The surface runs startPole -> rings -> endPole. Band i joins level i to
// level i + 1 of the chain (startPole, rings..., endPole); bandMaterial and
// bandSmooth, when given, hold one value per band.
struct Sweep
{
    Vec3 startPole;
    Vec3 endPole;
    std::vector<SweepRing> rings;
    int segments;
    double startAngle; // radians, where each ring's first point lies
    int material;
    uint32_t smoothGroup;
    std::vector<int> bandMaterial;
    std::vector<uint32_t> bandSmooth;
};

// Appends the sweep's points, texture coordinates and faces to the mesh.
void AddSweep(GenMesh *mesh, const Sweep &sweep);

// Appends an extra point that no face uses (a joint the part turns about).
void AddLoosePoint(GenMesh *mesh, Vec3 point);
