// A model built in memory for drawing and scene tests. Each array is laid
// out as the 3DS reader leaves it in the file image (a 16-bit count, then
// the records), in a block of exactly its own size that starts at an odd
// address: a read past the array or an aligned read shows under the
// sanitizers.
#pragma once
#include "model/model.h"

#include <array>
#include <deque>
#include <string>
#include <vector>

struct MeshFixture
{
    Model model = {};

    // Appends an object (all zero but its name) at the end of the chain.
    ModelObject *AddObject(const char *name);
    void SetPoints(ModelObject *object, const std::vector<Float3> &points);
    void SetFaces(ModelObject *object, const std::vector<std::array<uint16_t, 3>> &faces);
    void SetTexCoords(ModelObject *object, const std::vector<std::array<float, 2>> &coords);
    // Gives the object a pivot reference, as a later object node of a file does.
    void SetPivot(ModelObject *object, Float3 pivot);

    // An object with points and faces in one call.
    ModelObject *AddMesh(const char *name, const std::vector<Float3> &points,
                         const std::vector<std::array<uint16_t, 3>> &faces);

  private:
    const unsigned char *Store(const std::vector<unsigned char> &bytes);

    std::deque<std::vector<unsigned char>> blocks;
    std::deque<ModelObject> objects;
    std::deque<std::string> names;
};
