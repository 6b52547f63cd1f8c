// check-model FILE: whether the toy would show anything of FILE as its
// model. The file is read with the toy's own reader and posed by the toy's
// own scene at a first frame (scenery hidden, arms swung, every object's
// world made as a frame makes it); it can be shown when at least one face of
// an object the toy draws names points its object has and, after the
// transform, has three finite corners that span an area. A face of a NaN or
// infinite point, one naming a missing point, and every face of an object in
// a looping hierarchy (whose world stays all zero) show nothing.
//
// Exit status 0 when it can; 1 with a message on stderr when the reader
// cannot open or read the file, or when nothing of it would be drawn (an
// empty file, one cut short before its first mesh, or one of the faces
// above: the window would be empty). The launcher asks it before it makes a
// file the user's model.
#include "model/object_transform.h"
#include "render/entity_list.h"
#include "scene/scene.h"

#include <math.h>
#include <stdio.h>

static const uint32_t FIRST_FRAME_TIME = 1;

static int IsFinitePoint(const Float3 *p)
{
    return isfinite(p->x) && isfinite(p->y) && isfinite(p->z);
}

// The corners span an area: their edges' cross product is finite and not zero.
static int SpansArea(const Float3 corner[3])
{
    Float3 a, b;
    Subtract(&corner[1], &corner[0], &a);
    Subtract(&corner[2], &corner[0], &b);
    Float3 normal = {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    return IsFinitePoint(&normal) && Dot(&normal, &normal) > 0.0f;
}

static int FaceShows(const ModelObject *object, const unsigned char *face)
{
    unsigned pointCount = ReadU16(object->points);
    Float3 corner[3];
    for (int i = 0; i < 3; ++i)
    {
        unsigned index = ReadU16(face + 2 * i);
        if (index >= pointCount)
            return 0;
        Float3 point;
        ReadFloat3(object->points + 2 + MODEL_POINT_SIZE * index, &point);
        TransformPoint(&object->world, &point, &corner[i]);
        if (!IsFinitePoint(&corner[i]))
            return 0;
    }
    return SpansArea(corner);
}

// The objects as the toy's drawing takes them: not hidden, with points and
// faces, transformed at the entity's scale.
static int ModelShowsAFace(Model *model, float scale)
{
    for (ModelObject *object = model->objects; object; object = object->next)
    {
        if ((object->flags & OBJECT_HIDDEN) || !object->points || !object->faces)
            continue;
        UpdateObjectTransform(model, object, scale);
        unsigned faceCount = ReadU16(object->faces);
        for (unsigned i = 0; i < faceCount; ++i)
            if (FaceShows(object, object->faces + 2 + MODEL_FACE_SIZE * i))
                return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: check-model FILE\n");
        return 1;
    }
    if (!LoadModel(argv[1], &g_model))
    {
        fprintf(stderr, "check-model: '%s' cannot be opened or read as a model\n", argv[1]);
        return 1;
    }
    // Not frame time 0: a loaded object's stamp is 0, which would count as
    // already transformed for that frame.
    UpdateSceneAt(FIRST_FRAME_TIME);
    if (!g_entityList || !ModelShowsAFace(&g_model, g_entityList->scale))
    {
        fprintf(stderr, "check-model: '%s' holds no object the toy can draw\n", argv[1]);
        return 1;
    }
    return 0;
}
