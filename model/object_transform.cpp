// World transforms of a model's objects, parents first, once per frame time.
#include "model/object_transform.h"

#include "model/frame_time.h"

// clang-format off
const Mat34 RootMatrix = {{0.0f, -1.0f, 0.0f,
                           1.0f, 0.0f, 0.0f,
                           0.0f, 0.0f, 1.0f,
                           0.0f, 0.0f, 0.0f}};
// clang-format on

static const float MIN_APPLIED_SCALE = 0.001f;

// Parents are brought up to date by recursion. A real figure is a few levels
// deep; a hostile file can chain tens of thousands of nodes, which would
// exhaust the stack. Past this depth an ancestor's world is used as it stands.
static const int MAX_PARENT_DEPTH = 1024;

// The point an override turns about: the object's first vertex. A point
// array that holds no vertex has none, and the object's origin serves.
static void OverridePivot(const ModelObject *object, Float3 *pivot)
{
    if (ReadU16(object->points) == 0)
    {
        *pivot = ZeroVector;
        return;
    }
    ReadFloat3(object->points + 2, pivot);
}

static void ScaleLinearPart(Mat34 *m, float scale)
{
    for (int row = 0; row < 3; ++row)
    {
        Float3 v = {m->m[3 * row], m->m[3 * row + 1], m->m[3 * row + 2]};
        Scale(&v, scale);
        m->m[3 * row] = v.x;
        m->m[3 * row + 1] = v.y;
        m->m[3 * row + 2] = v.z;
    }
}

// Moves the translation so that the pivot lands where the object would put
// it without the override: the override only turns the object about it.
static void KeepPivotInPlace(ModelObject *object)
{
    Float3 pivot;
    OverridePivot(object, &pivot);
    const Mat34 *unturned = object->parent ? &object->parent->world : &RootMatrix;
    Float3 turned, placed, drift;
    TransformPoint(&object->world, &pivot, &turned);
    TransformPoint(unturned, &pivot, &placed);
    Subtract(&turned, &placed, &drift);
    Float3 translation = {object->world.m[9], object->world.m[10], object->world.m[11]};
    Subtract(&translation, &drift, &translation);
    object->world.m[9] = translation.x;
    object->world.m[10] = translation.y;
    object->world.m[11] = translation.z;
}

static void UpdateAtDepth(Model *model, ModelObject *object, float scale, int depth)
{
    if (!object->points)
        return;
    if (object->frameStamp == g_frameTime)
        return;
    // Stamped before the parent is asked: a parent chain that leads back to
    // this object (a malformed file) then meets the stamp and stops, and the
    // object inside the loop takes its parent's world as it stands.
    object->frameStamp = g_frameTime;
    ModelObject *parent = object->parent;
    if (parent && depth < MAX_PARENT_DEPTH)
        UpdateAtDepth(model, parent, scale, depth + 1);

    int overridden = (object->flags & OBJECT_OVERRIDE) != 0;
    if (overridden && parent)
    {
        // Through a copy: in a loop the parent may be the object itself.
        Mat34 composed;
        ComposeMat34(&parent->world, &object->override, &composed);
        object->world = composed;
    }
    else if (overridden)
        object->world = object->override;
    else if (parent)
        object->world = parent->world;
    else
        object->world = RootMatrix;

    if (!parent && scale > MIN_APPLIED_SCALE)
        ScaleLinearPart(&object->world, scale);
    if (overridden)
        KeepPivotInPlace(object);
}

void UpdateObjectTransform(Model *model, ModelObject *object, float scale)
{
    UpdateAtDepth(model, object, scale, 0);
}
