// The shipped model's objects as plain arrays, for the model's checks.
#pragma once
#include "model/model.h"

#include <array>
#include <string>
#include <vector>

typedef std::array<uint16_t, 3> FaceIndices;

// Points and faces as the file stores them (read from the object's arrays).
std::vector<Float3> ObjectPoints(const ModelObject *object);
std::vector<FaceIndices> ObjectFaces(const ModelObject *object);
unsigned TexCoordCount(const ModelObject *object);

// The five scenery objects that the toy hides every frame.
bool IsScenery(const std::string &name);
// Every mesh object of the character (not scenery, not light or camera).
std::vector<ModelObject *> FigureObjects(Model *model);

// Each face's three point indices replaced by one index per distinct
// position, so that the seams of a surface (where a position is repeated for
// its texture coordinates) join up.
std::vector<FaceIndices> WeldedFaces(const std::vector<Float3> &points,
                                     const std::vector<FaceIndices> &faces);
// The faces grouped into connected pieces (faces that share a welded point).
std::vector<std::vector<size_t>> ConnectedPieces(const std::vector<FaceIndices> &welded);

// A closed mesh made ready for inside tests. A part may be several closed
// pieces that overlap (a body with a tummy): a point is inside the part when
// it is inside any one piece (a ray's crossings with that piece are odd).
struct SolidMesh
{
    std::vector<Float3> points;
    std::vector<FaceIndices> faces;
    std::vector<std::vector<size_t>> pieces;
};
SolidMesh MakeSolid(const std::vector<Float3> &points, const std::vector<FaceIndices> &faces);
bool PointInside(const SolidMesh &solid, Float3 point);
