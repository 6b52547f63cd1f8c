// The Nimbol character and the little scene it stands in, as meshes in the
// file's own axes: Z up, the face looking along +Y, the character's left
// hand on -X, centred on the origin.
#pragma once
#include "sweep_mesh.h"

#include <stdint.h>
#include <string>
#include <vector>

struct FigureMaterial
{
    std::string name;
    uint8_t diffuse[3];
    uint8_t specular[3];
    uint16_t shininess; // percent
};

struct FigurePart
{
    std::string name;
    int parent; // index of the parent part, or -1 for a root
    Vec3 joint; // where the part hinges on its parent; its local origin
    GenMesh mesh;
};

struct Figure
{
    std::vector<FigureMaterial> materials;
    std::vector<FigurePart> parts; // parents before children
};

void BuildFigure(Figure *figure);
