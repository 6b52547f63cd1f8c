// A 3DS model kept as a chain of objects that point into the file's bytes.
#pragma once
#include "model/math3d.h"
#include <stdint.h>

enum
{
    OBJECT_OVERRIDE = 0x2, // the override matrix is in force
    OBJECT_HIDDEN = 0x4    // the object is not drawn
};

// The records of an object's arrays in the file image, each array after its
// 16-bit count (points, faces and texture coordinates point at the count).
enum
{
    MODEL_POINT_SIZE = 12,   // x, y, z as float32
    MODEL_FACE_SIZE = 8,     // three 16-bit vertex indices and a flags word
    MODEL_TEX_COORD_SIZE = 8 // u, v as float32
};

struct ModelObject
{
    const char *name;                // NUL-terminated, inside the image
    const unsigned char *points;     // POINT_ARRAY data, or null
    const unsigned char *faces;      // FACE_ARRAY data, or null
    const unsigned char *texCoords;  // TEX_VERTS data, or null
    const unsigned char *nodeHeader; // just past NODE_HDR's name, or null
    uint16_t nodeId;
    const unsigned char *pivot; // PIVOT data, or null
    Mat34 override;
    Mat34 world;
    uint32_t frameStamp;
    uint32_t flags;
    ModelObject *parent;
    ModelObject *next;
};

struct ModelIndex;

struct Model
{
    unsigned char *image; // the whole file, never released
    ModelObject *objects; // first object of the chain, in creation order
    ModelIndex *index;    // what the lookups consult (model_index.h); null:
                          // they walk the chain
};

// Reads the whole file into model->image and walks its chunks; then links
// parents. 1 when the file was read in full, whatever it held (a chunk that
// does not fit the image ends the walk, and what was read before it stays,
// linked); 0 when it cannot be opened, its block cannot be allocated or the
// read falls short, and the model is then left empty.
int LoadModel(const char *path, Model *model);
ModelObject *FindObject(const char *name, Model *model);
ModelObject *FindObjectByNodeId(Model *model, uint16_t id);
ModelObject *SetObjectHidden(Model *model, const char *name, unsigned char visible);
ModelObject *SetObjectOverride(Model *model, const char *name, const Mat34 *matrix);
void LinkParents(Model *model);

// Little-endian reads at any byte position of the image (chunk data is not
// aligned); the model, drawing and tools read counts and floats with these.
uint16_t ReadU16(const unsigned char *at);
uint32_t ReadU32(const unsigned char *at);
float ReadF32(const unsigned char *at);
void ReadFloat3(const unsigned char *at, Float3 *out);
