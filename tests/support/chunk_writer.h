// Writes 3DS chunk files for test fixtures, so that a fixture reads as a few
// lines of the file's structure:
//
//     ChunkWriter w;
//     w.Open(C3DS_MAIN).Open(C3DS_EDITOR);
//     w.Mesh("Body", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 1, 2}});
//     w.Close();
//     w.Open(C3DS_KEYFRAMER).ObjectNode(1, "Body", NO_PARENT_NODE, {0, 0, 0});
//     w.Close().Close();
//     w.Save(path);
//
// Open/Close nest: Close fills in the length of the chunk it ends (header
// included). The raw puts (U16, U32, F32, Name, Header) build any malformed
// sequence a test needs; Bytes() can be cut or patched before saving.
// Every value is written little-endian, at whatever offset it falls.
#pragma once
#include "file_bytes.h"
#include "model/math3d.h"

#include <stddef.h>
#include <stdint.h>
#include <string>
#include <vector>

enum Chunk3dsId : uint16_t
{
    C3DS_VERSION = 0x0002,
    C3DS_MAIN = 0x4D4D,
    C3DS_EDITOR = 0x3D3D,
    C3DS_NAMED_OBJECT = 0x4000,
    C3DS_TRI_OBJECT = 0x4100,
    C3DS_POINT_ARRAY = 0x4110,
    C3DS_FACE_ARRAY = 0x4120,
    C3DS_MATERIAL_GROUP = 0x4130,
    C3DS_TEX_VERTS = 0x4140,
    C3DS_SMOOTH_GROUP = 0x4150,
    C3DS_MESH_MATRIX = 0x4160,
    C3DS_LIGHT = 0x4600,
    C3DS_CAMERA = 0x4700,
    C3DS_KEYFRAMER = 0xB000,
    C3DS_OBJECT_NODE = 0xB002,
    C3DS_KF_HEADER = 0xB00A,
    C3DS_NODE_HDR = 0xB010,
    C3DS_PIVOT = 0xB013,
    C3DS_NODE_ID = 0xB030
};

// The parent id of a keyframer node that has no parent.
const uint16_t NO_PARENT_NODE = 0xFFFF;

struct Face3
{
    uint16_t a, b, c;
};

struct TexCoord
{
    float u, v;
};

class ChunkWriter
{
  public:
    // ----- Structure -----
    ChunkWriter &Open(uint16_t id);
    ChunkWriter &Close();
    // A chunk header with a length of the test's choosing, and nothing else.
    ChunkWriter &Header(uint16_t id, uint32_t length);

    // ----- Raw values -----
    ChunkWriter &U16(uint16_t value);
    ChunkWriter &U32(uint32_t value);
    ChunkWriter &F32(float value);
    ChunkWriter &Name(const char *name); // with its NUL
    ChunkWriter &Raw(const void *bytes, size_t count);

    // ----- Whole 3DS pieces -----
    ChunkWriter &PointArray(const std::vector<Float3> &points);
    ChunkWriter &FaceArray(const std::vector<Face3> &faces); // face flags 0
    ChunkWriter &TexVerts(const std::vector<TexCoord> &coords);
    // NAMED_OBJECT { name, N_TRI_OBJECT { POINT_ARRAY, FACE_ARRAY [, TEX_VERTS] } }
    ChunkWriter &Mesh(const char *name, const std::vector<Float3> &points,
                      const std::vector<Face3> &faces, const std::vector<TexCoord> &coords = {});
    // NODE_HDR { name, two zero flag words, parent id }
    ChunkWriter &NodeHeader(const char *name, uint16_t parentId);
    // OBJECT_NODE_TAG { NODE_ID, NODE_HDR, PIVOT }, the usual order.
    ChunkWriter &ObjectNode(uint16_t nodeId, const char *name, uint16_t parentId,
                            const Float3 &pivot);

    // ----- Result -----
    // Offset at which the next byte will be written.
    size_t Offset() const
    {
        return bytes.size();
    }
    std::vector<unsigned char> &Bytes()
    {
        return bytes;
    }
    // Writes the bytes as they stand (open chunks keep a zero length).
    bool Save(const std::string &path) const;

  private:
    std::vector<unsigned char> bytes;
    std::vector<size_t> openChunks; // starts of chunks not yet closed
};

// `count` one-face meshes "object0"... and as many object nodes (ids from 0),
// each node's parent the one before: the largest hierarchy a file can hold
// at 65,535.
std::vector<unsigned char> NodeChainFile(int count);

// One mesh of perSide^3 cubes of edge `side`, `pitch` apart, centred on the
// origin (perSide up to 20: the vertices must fit 16-bit indices): a
// silhouette of thousands of small pieces, so thousands of rectangles in
// each frame's window region.
std::vector<unsigned char> CubeLatticeFile(int perSide, float pitch, float side);
