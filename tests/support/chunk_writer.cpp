/*
 * Builds 3DS files in memory as a tree of chunks, appending to one growing byte vector. Each chunk
 * starts with a 16-bit id and a 32-bit length, and all numbers go out low byte first. Open and
 * Close must pair up like brackets, since a stack of start offsets ties each Close to the
 * innermost open chunk. The larger writers are chains of these small ones, and two functions at
 * the end use them to compose whole test models.
 */
#include "chunk_writer.h"

#include <assert.h>
#include <string.h>

ChunkWriter &ChunkWriter::Open(uint16_t id)
{
    // The offset is taken before the header is written, so the length that Close computes includes
    // the header's six bytes. The zero length holds the place until then.
    openChunks.push_back(bytes.size());
    return Header(id, 0);
}

ChunkWriter &ChunkWriter::Close()
{
    assert(!openChunks.empty());
    size_t start = openChunks.back();
    openChunks.pop_back();
    uint32_t length = (uint32_t)(bytes.size() - start);
    // The length sits two bytes in, after the id. A chunk holding a single U16 is 8 bytes long, so
    // these four bytes become 8, 0, 0, 0.
    for (int i = 0; i < 4; ++i)
        bytes[start + 2 + i] = (unsigned char)(length >> (8 * i));
    return *this;
}

ChunkWriter &ChunkWriter::Header(uint16_t id, uint32_t length)
{
    // Nothing goes on the stack here, so a header written directly keeps the length it was given
    // and must not be matched by a Close.
    return U16(id).U32(length);
}

ChunkWriter &ChunkWriter::U16(uint16_t value)
{
    bytes.push_back((unsigned char)value);
    bytes.push_back((unsigned char)(value >> 8));
    return *this;
}

ChunkWriter &ChunkWriter::U32(uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back((unsigned char)(value >> (8 * i)));
    return *this;
}

ChunkWriter &ChunkWriter::F32(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}

ChunkWriter &ChunkWriter::Name(const char *name)
{
    // The extra byte is the terminating zero, which marks the name's end in the file.
    return Raw(name, strlen(name) + 1);
}

ChunkWriter &ChunkWriter::Raw(const void *data, size_t count)
{
    const unsigned char *from = (const unsigned char *)data;
    bytes.insert(bytes.end(), from, from + count);
    return *this;
}

ChunkWriter &ChunkWriter::PointArray(const std::vector<Float3> &points)
{
    // The count field has 16 bits, so a mesh can hold at most 65535 points.
    Open(C3DS_POINT_ARRAY).U16((uint16_t)points.size());
    for (const Float3 &p : points)
        F32(p.x).F32(p.y).F32(p.z);
    return Close();
}

ChunkWriter &ChunkWriter::FaceArray(const std::vector<Face3> &faces)
{
    Open(C3DS_FACE_ARRAY).U16((uint16_t)faces.size());
    for (const Face3 &f : faces)
        U16(f.a).U16(f.b).U16(f.c).U16(0);
    return Close();
}

ChunkWriter &ChunkWriter::TexVerts(const std::vector<TexCoord> &coords)
{
    Open(C3DS_TEX_VERTS).U16((uint16_t)coords.size());
    for (const TexCoord &t : coords)
        F32(t.u).F32(t.v);
    return Close();
}

ChunkWriter &ChunkWriter::Mesh(const char *name, const std::vector<Float3> &points,
                               const std::vector<Face3> &faces, const std::vector<TexCoord> &coords)
{
    Open(C3DS_NAMED_OBJECT).Name(name);
    Open(C3DS_TRI_OBJECT).PointArray(points).FaceArray(faces);
    if (!coords.empty())
        TexVerts(coords);
    // The inner Close ends the triangle object, the outer one the named object around it.
    return Close().Close();
}

ChunkWriter &ChunkWriter::NodeHeader(const char *name, uint16_t parentId)
{
    return Open(C3DS_NODE_HDR).Name(name).U16(0).U16(0).U16(parentId).Close();
}

ChunkWriter &ChunkWriter::ObjectNode(uint16_t nodeId, const char *name, uint16_t parentId,
                                     const Float3 &pivot)
{
    Open(C3DS_OBJECT_NODE);
    Open(C3DS_NODE_ID).U16(nodeId).Close();
    NodeHeader(name, parentId);
    Open(C3DS_PIVOT).F32(pivot.x).F32(pivot.y).F32(pivot.z).Close();
    return Close();
}

bool ChunkWriter::Save(const std::string &path) const
{
    return WriteBytesFile(path, bytes);
}

std::vector<unsigned char> NodeChainFile(int count)
{
    ChunkWriter w;
    w.Open(C3DS_MAIN).Open(C3DS_EDITOR);
    for (int i = 0; i < count; i++)
        w.Mesh(("object" + std::to_string(i)).c_str(), {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
               {{0, 1, 2}});
    // The editor chunk must end first, so that the keyframer becomes its sibling inside the main
    // chunk.
    w.Close().Open(C3DS_KEYFRAMER);
    // Each node hangs from the one before: a count of 3 gives the parents none, 0 and 1.
    for (int i = 0; i < count; i++)
        w.ObjectNode((uint16_t)i, ("object" + std::to_string(i)).c_str(),
                     i == 0 ? NO_PARENT_NODE : (uint16_t)(i - 1), {0, 0, 0});
    w.Close().Close();
    return w.Bytes();
}

std::vector<unsigned char> CubeLatticeFile(int perSide, float pitch, float side)
{
    std::vector<Float3> points;
    std::vector<Face3> faces;
    // The 12 triangles of a cube on corners 0..7 (bit 0: x, bit 1: y, bit 2: z).
    static const uint16_t CUBE[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},
                                         {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7},
                                         {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
    // Centres the cubes' low corners on zero: 3 per side at pitch 2 start at -2, 0 and 2.
    float origin = -0.5f * pitch * (float)(perSide - 1);
    for (int i = 0; i < perSide * perSide * perSide; i++)
    {
        float x = origin + pitch * (float)(i % perSide);
        float y = origin + pitch * (float)(i / perSide % perSide);
        float z = origin + pitch * (float)(i / (perSide * perSide));
        // Face indices have 16 bits and each cube adds 8 points, so 20 per side (64000 points)
        // fits and 21 (74088) does not.
        uint16_t first = (uint16_t)points.size();
        for (int corner = 0; corner < 8; corner++)
            points.push_back({x + (corner & 1 ? side : 0), y + (corner & 2 ? side : 0),
                              z + (corner & 4 ? side : 0)});
        for (const uint16_t *t : CUBE)
            faces.push_back(
                {(uint16_t)(first + t[0]), (uint16_t)(first + t[1]), (uint16_t)(first + t[2])});
    }
    ChunkWriter w;
    w.Open(C3DS_MAIN).Open(C3DS_EDITOR).Mesh("Lattice", points, faces).Close().Close();
    return w.Bytes();
}
