/*
 * Turns a model object's raw point and face arrays into vectors, then answers whether a position
 * lies inside the resulting mesh. MakeSolid welds equal positions, splits the faces into connected
 * pieces and keeps these beside the unwelded points and faces; PointInside then counts ray
 * crossings piece by piece. Welding serves only the grouping, so the geometry tested is the stored
 * one. No state is shared between calls.
 */
#include "shipped_mesh.h"

#include <map>
#include <numeric>
#include <tuple>

// ---- Reading an object ------------------------------------------------------

std::vector<Float3> ObjectPoints(const ModelObject *object)
{
    std::vector<Float3> points;
    if (!object->points)
        return points;
    unsigned count = ReadU16(object->points);
    for (unsigned i = 0; i < count; ++i)
    {
        Float3 p;
        // A two-byte count comes first, then twelve bytes a point, so point 2 starts at byte 26.
        ReadFloat3(object->points + 2 + 12 * i, &p);
        points.push_back(p);
    }
    return points;
}

std::vector<FaceIndices> ObjectFaces(const ModelObject *object)
{
    std::vector<FaceIndices> faces;
    if (!object->faces)
        return faces;
    unsigned count = ReadU16(object->faces);
    for (unsigned f = 0; f < count; ++f)
    {
        // Faces are eight bytes apart but only the first six, the three indices, are read; face 1
        // starts at byte 10.
        const unsigned char *at = object->faces + 2 + 8 * f;
        faces.push_back({ReadU16(at), ReadU16(at + 2), ReadU16(at + 4)});
    }
    return faces;
}

unsigned TexCoordCount(const ModelObject *object)
{
    return object->texCoords ? ReadU16(object->texCoords) : 0;
}

bool IsScenery(const std::string &name)
{
    return name == "ground" || name == "ball" || name == "ball01" || name == "ball02" ||
           name == "bench";
}

std::vector<ModelObject *> FigureObjects(Model *model)
{
    std::vector<ModelObject *> figure;
    // The result points into the model's own list, in list order, and owns nothing.
    for (ModelObject *o = model->objects; o; o = o->next)
        if (o->points && o->faces && !IsScenery(o->name))
            figure.push_back(o);
    return figure;
}

// ---- Welding and pieces -----------------------------------------------------

std::vector<FaceIndices> WeldedFaces(const std::vector<Float3> &points,
                                     const std::vector<FaceIndices> &faces)
{
    std::map<std::tuple<float, float, float>, uint16_t> ids;
    std::vector<uint16_t> weld(points.size());
    for (size_t i = 0; i < points.size(); ++i)
    {
        auto key = std::make_tuple(points[i].x, points[i].y, points[i].z);
        // The size is taken before the insertion, so new positions get 0, 1, 2 and so on, while a
        // repeated one keeps its first id: positions A, B, A give 0, 1, 0. Only exactly equal
        // coordinates join.
        auto found = ids.emplace(key, (uint16_t)ids.size());
        weld[i] = found.first->second;
    }
    std::vector<FaceIndices> welded;
    for (const FaceIndices &f : faces)
        welded.push_back({weld[f[0]], weld[f[1]], weld[f[2]]});
    return welded;
}

static size_t Root(std::vector<size_t> *parent, size_t x)
{
    // Each step also links x to its grandparent, which shortens later walks without changing any
    // root.
    while ((*parent)[x] != x)
        x = (*parent)[x] = (*parent)[(*parent)[x]];
    return x;
}

std::vector<std::vector<size_t>> ConnectedPieces(const std::vector<FaceIndices> &welded)
{
    size_t pointCount = 0;
    // The highest id in use sets the size; with no faces it stays 0 and no pieces result.
    for (const FaceIndices &f : welded)
        for (uint16_t i : f)
            pointCount = std::max(pointCount, (size_t)i + 1);
    std::vector<size_t> parent(pointCount);
    std::iota(parent.begin(), parent.end(), 0);
    // Joining all three corners links faces through shared ids: {0,1,2}, {2,3,4}, {5,6,7} become
    // pieces {0,1} and {2}, which hold face indices, not point ids.
    for (const FaceIndices &f : welded)
    {
        parent[Root(&parent, f[0])] = Root(&parent, f[1]);
        parent[Root(&parent, f[1])] = Root(&parent, f[2]);
    }
    std::map<size_t, std::vector<size_t>> byRoot;
    for (size_t i = 0; i < welded.size(); ++i)
        byRoot[Root(&parent, welded[i][0])].push_back(i);
    std::vector<std::vector<size_t>> pieces;
    for (auto &entry : byRoot)
        pieces.push_back(entry.second);
    return pieces;
}

// ---- Inside test ------------------------------------------------------------

// Crossings of the ray from `point` along a fixed, slightly skewed direction
// (so that it meets no edge or vertex of a regular mesh head-on) with the
// listed faces.
static int RayCrossings(Float3 point, const std::vector<Float3> &points,
                        const std::vector<FaceIndices> &faces, const std::vector<size_t> &which)
{
    const double dir[3] = {0.8273, 0.4417, 0.3469};
    int crossings = 0;
    for (size_t index : which)
    {
        const FaceIndices &f = faces[index];
        double v[3][3];
        for (int k = 0; k < 3; ++k)
        {
            const Float3 &p = points[f[k]];
            v[k][0] = p.x - point.x;
            v[k][1] = p.y - point.y;
            v[k][2] = p.z - point.z;
        }
        // Moller-Trumbore with the ray starting at the origin.
        double e1[3], e2[3];
        for (int i = 0; i < 3; ++i)
        {
            e1[i] = v[1][i] - v[0][i];
            e2[i] = v[2][i] - v[0][i];
        }
        double p[3] = {dir[1] * e2[2] - dir[2] * e2[1], dir[2] * e2[0] - dir[0] * e2[2],
                       dir[0] * e2[1] - dir[1] * e2[0]};
        double det = e1[0] * p[0] + e1[1] * p[1] + e1[2] * p[2];
        // Zero means the ray runs parallel to the face or the face has no area; skipping it also
        // avoids dividing by zero.
        if (det == 0.0)
            continue;
        double s[3] = {-v[0][0], -v[0][1], -v[0][2]};
        double u = (s[0] * p[0] + s[1] * p[1] + s[2] * p[2]) / det;
        if (u < 0.0 || u > 1.0)
            continue;
        double q[3] = {s[1] * e1[2] - s[2] * e1[1], s[2] * e1[0] - s[0] * e1[2],
                       s[0] * e1[1] - s[1] * e1[0]};
        double w = (dir[0] * q[0] + dir[1] * q[1] + dir[2] * q[2]) / det;
        if (w < 0.0 || u + w > 1.0)
            continue;
        // The line meets the triangle here; only a hit ahead of the point counts, since parity
        // needs a ray in one direction.
        double t = (e2[0] * q[0] + e2[1] * q[1] + e2[2] * q[2]) / det;
        if (t > 0.0)
            ++crossings;
    }
    return crossings;
}

SolidMesh MakeSolid(const std::vector<Float3> &points, const std::vector<FaceIndices> &faces)
{
    // Welding keeps the order of the faces, so the piece indices also fit the unwelded faces
    // stored here.
    return {points, faces, ConnectedPieces(WeldedFaces(points, faces))};
}

bool PointInside(const SolidMesh &solid, Float3 point)
{
    // Pieces are counted separately because a point where two overlap could cross 1 + 1 = 2 faces,
    // an even total that would read as outside.
    for (const std::vector<size_t> &piece : solid.pieces)
        if (RayCrossings(point, solid.points, solid.faces, piece) % 2 == 1)
            return true;
    return false;
}
