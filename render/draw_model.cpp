// Model drawing: one immediate-mode batch of independent triangles a model.
#include "render/draw_model.h"

#include "model/object_transform.h"
#include "platform/gl.h"
#include "render/lighting.h"

#include <stdlib.h>

// What one object's faces read: its arrays past their counts, and the
// counts that bound the faces' vertex indices.
struct ObjectArrays
{
    const unsigned char *points;
    const unsigned char *texCoords; // null when no coordinates are sent
    unsigned pointCount;
    unsigned texCoordCount;
};

// ---- One face ---------------------------------------------------------------

// A face that names a vertex past its object's arrays cannot come from a
// well-formed file; it is left out rather than read past the array.
static int FaceFits(const ObjectArrays *arrays, const unsigned index[3])
{
    for (int i = 0; i < 3; ++i)
    {
        if (index[i] >= arrays->pointCount)
            return 0;
        if (arrays->texCoords && index[i] >= arrays->texCoordCount)
            return 0;
    }
    return 1;
}

// The face's three vertices, each with its colour (alpha 1), its texture
// coordinate when those are sent, and its position after the object
// transform.
static void SendFace(const ObjectArrays *arrays, const unsigned index[3], const Float3 vertex[3],
                     const Float3 colour[3])
{
    // Three-component colours, which make alpha 1, and vectors: the GL then
    // keeps six floats a vertex instead of seven, and takes them in fewer
    // arguments.
    for (int i = 0; i < 3; ++i)
    {
        const GLfloat rgb[3] = {colour[i].x, colour[i].y, colour[i].z};
        glColor3fv(rgb);
        if (arrays->texCoords)
        {
            const unsigned char *uv = arrays->texCoords + MODEL_TEX_COORD_SIZE * index[i];
            glTexCoord2f(ReadF32(uv), ReadF32(uv + 4));
        }
        const GLfloat xyz[3] = {vertex[i].x, vertex[i].y, vertex[i].z};
        glVertex3fv(xyz);
    }
}

static int ReadFace(const ObjectArrays *arrays, const unsigned char *face, unsigned index[3])
{
    index[0] = ReadU16(face);
    index[1] = ReadU16(face + 2);
    index[2] = ReadU16(face + 4);
    return FaceFits(arrays, index);
}

// Face by face, every vertex transformed and lit anew.
static void DrawFace(const ModelObject *object, const ObjectArrays *arrays,
                     const unsigned char *face, const Mat34 *entityToWorld)
{
    unsigned index[3];
    if (!ReadFace(arrays, face, index))
        return;

    Float3 vertex[3];
    for (int i = 0; i < 3; ++i)
    {
        Float3 point;
        ReadFloat3(arrays->points + MODEL_POINT_SIZE * index[i], &point);
        TransformPoint(&object->world, &point, &vertex[i]);
    }
    Float3 colour[3];
    LightPlacedFace(entityToWorld, &vertex[0], &vertex[1], &vertex[2], &colour[0], &colour[1],
                    &colour[2]);
    SendFace(arrays, index, vertex, colour);
}

// ---- Shared vertices --------------------------------------------------------

// An object's points as its faces use them: each point read, transformed,
// carried into world space and reached by the lights once, for all the faces
// that share it. The colours and positions sent are the same to the bit as
// face by face.
struct PlacedPoints
{
    Float3 *sent;      // after the object transform, as DrawModel sends it
    Float3 *world;     // in the lighting's world space
    LightReach *reach; // lightCount entries per point
    int lightCount;
};

// Null when the block cannot be allocated; the caller then draws face by
// face.
static void *PlacePoints(const ModelObject *object, const ObjectArrays *arrays,
                         const Mat34 *entityToWorld, PlacedPoints *placed)
{
    unsigned count = arrays->pointCount;
    int lightCount = CountLights();
    size_t perPoint = 2 * sizeof(Float3) + (size_t)lightCount * sizeof(LightReach);
    void *block = malloc(count ? count * perPoint : 1);
    if (!block)
        return 0;
    placed->reach = (LightReach *)block; // the strictest alignment first
    placed->sent = (Float3 *)(placed->reach + (size_t)count * lightCount);
    placed->world = placed->sent + count;
    placed->lightCount = lightCount;
    for (unsigned i = 0; i < count; ++i)
    {
        Float3 point;
        ReadFloat3(arrays->points + MODEL_POINT_SIZE * i, &point);
        TransformPoint(&object->world, &point, &placed->sent[i]);
        if (lightCount)
            ReachLights(entityToWorld, &placed->sent[i], &placed->world[i],
                        placed->reach + (size_t)i * lightCount);
    }
    return block;
}

static void DrawPlacedFace(const PlacedPoints *placed, const ObjectArrays *arrays,
                           const unsigned char *face)
{
    unsigned index[3];
    if (!ReadFace(arrays, face, index))
        return;

    Float3 vertex[3];
    const LightReach *reach[3];
    for (int i = 0; i < 3; ++i)
    {
        vertex[i] = placed->sent[index[i]];
        reach[i] = placed->reach + (size_t)index[i] * placed->lightCount;
    }
    Float3 colour[3];
    LightReachedFace(&placed->world[index[0]], &placed->world[index[1]], &placed->world[index[2]],
                     reach[0], reach[1], reach[2], &colour[0], &colour[1], &colour[2]);
    SendFace(arrays, index, vertex, colour);
}

// ---- One object -------------------------------------------------------------

static void DrawObject(Model *model, ModelObject *object, const Entity *entity,
                       const Mat34 *entityToWorld)
{
    if (object->flags & OBJECT_HIDDEN)
        return;
    if (!object->faces || !object->points)
        return;
    UpdateObjectTransform(model, object, entity->scale);

    ObjectArrays arrays;
    arrays.points = object->points + 2;
    arrays.pointCount = ReadU16(object->points);
    arrays.texCoords = 0;
    arrays.texCoordCount = 0;
    if (entity->texture != -1 && object->texCoords)
    {
        arrays.texCoords = object->texCoords + 2;
        arrays.texCoordCount = ReadU16(object->texCoords);
    }

    unsigned faceCount = ReadU16(object->faces);
    if (faceCount == 0)
        return;
    const unsigned char *face = object->faces + 2;
    PlacedPoints placed = {};
    void *block = PlacePoints(object, &arrays, entityToWorld, &placed);
    for (unsigned i = 0; i < faceCount; ++i, face += MODEL_FACE_SIZE)
    {
        if (block)
            DrawPlacedFace(&placed, &arrays, face);
        else
            DrawFace(object, &arrays, face, entityToWorld);
    }
    free(block);
}

// ---- The model --------------------------------------------------------------

void DrawModel(Model *model, const Entity *entity)
{
    if (entity->texture == -1)
        glDisable(GL_TEXTURE_2D);
    else
        glBindTexture(GL_TEXTURE_2D, (GLuint)entity->texture);

    // The lighting's placement of the entity, made once for all its faces
    // rather than for every vertex: the colours are the same to the bit.
    Mat34 entityToWorld;
    EntityToWorld(entity, &entityToWorld);

    glBegin(GL_TRIANGLES);
    for (ModelObject *object = model->objects; object; object = object->next)
        DrawObject(model, object, entity, &entityToWorld);
    glEnd();

    // Texturing is on between draws, whatever it was before.
    glEnable(GL_TEXTURE_2D);
}
