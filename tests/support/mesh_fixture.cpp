/*
 * Builds a chain of model objects whose arrays are byte blocks in file layout. The setters
 * serialise their input into a temporary vector, and Store copies it into a block the fixture owns
 * and hands back the pointer the object keeps. Names, objects and blocks sit in deques because
 * appending to a deque moves no existing element, so earlier pointers stay good. They end with the
 * fixture, which must outlive any use of its model.
 */
#include "mesh_fixture.h"

#include <string.h>

// Low byte first: 0x0102 is stored as 02 01.
static void PutU16(std::vector<unsigned char> *bytes, uint16_t value)
{
    bytes->push_back((unsigned char)(value & 0xFF));
    bytes->push_back((unsigned char)(value >> 8));
}

static void PutF32(std::vector<unsigned char> *bytes, float value)
{
    unsigned char raw[4];
    memcpy(raw, &value, 4); // the test machines are little-endian, as the file is
    bytes->insert(bytes->end(), raw, raw + 4);
}

const unsigned char *MeshFixture::Store(const std::vector<unsigned char> &bytes)
{
    // One leading byte puts the data at an odd address; the block ends
    // exactly where the data does.
    std::vector<unsigned char> block(bytes.size() + 1);
    memcpy(block.data() + 1, bytes.data(), bytes.size());
    blocks.push_back(std::move(block));
    return blocks.back().data() + 1;
}

// The object points at the stored copy of the name, not at the caller's string. The link walk ends
// at the last null next pointer, or at model.objects itself while the chain is empty.
ModelObject *MeshFixture::AddObject(const char *name)
{
    names.emplace_back(name);
    objects.emplace_back();
    ModelObject *object = &objects.back();
    memset(object, 0, sizeof *object);
    object->name = names.back().c_str();
    ModelObject **link = &model.objects;
    while (*link)
        link = &(*link)->next;
    *link = object;
    return object;
}

// Two points take 2 + 2 * 12 = 26 bytes. The count is cast to 16 bits, so pass at most 65,535
// points: 65,536 would be stored as 0. Setting points again leaves the earlier block allocated
// until the fixture goes.
void MeshFixture::SetPoints(ModelObject *object, const std::vector<Float3> &points)
{
    std::vector<unsigned char> bytes;
    PutU16(&bytes, (uint16_t)points.size());
    for (const Float3 &p : points)
    {
        PutF32(&bytes, p.x);
        PutF32(&bytes, p.y);
        PutF32(&bytes, p.z);
    }
    object->points = Store(bytes);
}

void MeshFixture::SetFaces(ModelObject *object, const std::vector<std::array<uint16_t, 3>> &faces)
{
    std::vector<unsigned char> bytes;
    PutU16(&bytes, (uint16_t)faces.size());
    for (const auto &face : faces)
    {
        PutU16(&bytes, face[0]);
        PutU16(&bytes, face[1]);
        PutU16(&bytes, face[2]);
        PutU16(&bytes, 0x0007); // the usual edge flags; drawing ignores them
    }
    object->faces = Store(bytes);
}

void MeshFixture::SetTexCoords(ModelObject *object, const std::vector<std::array<float, 2>> &coords)
{
    std::vector<unsigned char> bytes;
    PutU16(&bytes, (uint16_t)coords.size());
    for (const auto &uv : coords)
    {
        PutF32(&bytes, uv[0]);
        PutF32(&bytes, uv[1]);
    }
    object->texCoords = Store(bytes);
}

// Unlike the other arrays this has no count in front, just three floats.
void MeshFixture::SetPivot(ModelObject *object, Float3 pivot)
{
    std::vector<unsigned char> bytes;
    PutF32(&bytes, pivot.x);
    PutF32(&bytes, pivot.y);
    PutF32(&bytes, pivot.z);
    object->pivot = Store(bytes);
}

ModelObject *MeshFixture::AddMesh(const char *name, const std::vector<Float3> &points,
                                  const std::vector<std::array<uint16_t, 3>> &faces)
{
    ModelObject *object = AddObject(name);
    SetPoints(object, points);
    SetFaces(object, faces);
    return object;
}
