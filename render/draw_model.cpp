// Model drawing: one immediate-mode batch of independent triangles a model.
#include "render/draw_model.h"

#include "model/object_transform.h"
#include "platform/gl.h"
#include "render/lighting.h"

Float3 g_faceVertices[3];

static const int FACE_SIZE = 8;      // three vertex indices and a flags word
static const int POINT_SIZE = 12;    // x, y, z
static const int TEX_COORD_SIZE = 8; // u, v

// What one object's faces read: its arrays past their counts, and the
// counts that bound the faces' vertex indices.
struct ObjectArrays
{
    const unsigned char *points;
    const unsigned char *texCoords; // null when no coordinates are sent
    unsigned pointCount;
    unsigned texCoordCount;
};

// ============================================================================
// One face
// ============================================================================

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

static void DrawFace(const ModelObject *object, const ObjectArrays *arrays,
                     const unsigned char *face, const Mat34 *entityToWorld)
{
    unsigned index[3] = {ReadU16(face), ReadU16(face + 2), ReadU16(face + 4)};
    if (!FaceFits(arrays, index))
        return;

    for (int i = 0; i < 3; ++i)
    {
        Float3 point;
        ReadFloat3(arrays->points + POINT_SIZE * index[i], &point);
        TransformPoint(&object->world, &point, &g_faceVertices[i]);
    }
    Float3 colour[3];
    LightPlacedFace(entityToWorld, &g_faceVertices[0], &g_faceVertices[1], &g_faceVertices[2],
                    &colour[0], &colour[1], &colour[2]);

    for (int i = 0; i < 3; ++i)
    {
        glColor4f(colour[i].x, colour[i].y, colour[i].z, 1.0f);
        if (arrays->texCoords)
        {
            const unsigned char *uv = arrays->texCoords + TEX_COORD_SIZE * index[i];
            glTexCoord2f(ReadF32(uv), ReadF32(uv + 4));
        }
        glVertex3f(g_faceVertices[i].x, g_faceVertices[i].y, g_faceVertices[i].z);
    }
}

// ============================================================================
// One object
// ============================================================================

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
    const unsigned char *face = object->faces + 2;
    for (unsigned i = 0; i < faceCount; ++i, face += FACE_SIZE)
        DrawFace(object, &arrays, face, entityToWorld);
}

// ============================================================================
// The model
// ============================================================================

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
