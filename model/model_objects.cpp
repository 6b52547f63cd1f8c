// The object table of a loaded model: lookups, the two setters the scene
// script uses, the parent links, and the unaligned reads of the image.
#include "model/model.h"

#include "model/model_index.h"

#include <string.h>

uint16_t ReadU16(const unsigned char *at)
{
    return (uint16_t)(at[0] | (at[1] << 8));
}

uint32_t ReadU32(const unsigned char *at)
{
    return (uint32_t)at[0] | ((uint32_t)at[1] << 8) | ((uint32_t)at[2] << 16) |
           ((uint32_t)at[3] << 24);
}

float ReadF32(const unsigned char *at)
{
    uint32_t bits = ReadU32(at);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

void ReadFloat3(const unsigned char *at, Float3 *out)
{
    out->x = ReadF32(at);
    out->y = ReadF32(at + 4);
    out->z = ReadF32(at + 8);
}

ModelObject *FindObject(const char *name, Model *model)
{
    ModelObject *found;
    if (IndexFindByName(model, name, &found))
        return found;
    for (ModelObject *object = model->objects; object; object = object->next)
    {
        if (strcmp(object->name, name) == 0)
            return object;
    }
    return 0;
}

ModelObject *FindObjectByNodeId(Model *model, uint16_t id)
{
    ModelObject *found;
    if (IndexFindByNodeId(model, id, &found))
        return found;
    for (ModelObject *object = model->objects; object; object = object->next)
    {
        if (object->nodeId == id)
            return object;
    }
    return 0;
}

ModelObject *SetObjectHidden(Model *model, const char *name, unsigned char visible)
{
    ModelObject *object = FindObject(name, model);
    if (!object)
        return 0;
    if (visible)
        object->flags &= ~(uint32_t)OBJECT_HIDDEN;
    else
        object->flags |= OBJECT_HIDDEN;
    return object;
}

ModelObject *SetObjectOverride(Model *model, const char *name, const Mat34 *matrix)
{
    ModelObject *object = FindObject(name, model);
    if (!object)
        return 0;
    if (matrix)
    {
        object->override = *matrix;
        object->flags |= OBJECT_OVERRIDE;
    }
    else
    {
        // The old matrix stays; only the flag says it is no longer in force.
        object->flags &= ~(uint32_t)OBJECT_OVERRIDE;
    }
    return object;
}

// The parent id is the third 16-bit word after the node header's name; the
// reader only keeps a node header whose six bytes lie inside the image.
void LinkParents(Model *model)
{
    IndexNodeIds(model);
    for (ModelObject *object = model->objects; object; object = object->next)
    {
        if (object->nodeHeader)
            object->parent = FindObjectByNodeId(model, ReadU16(object->nodeHeader + 4));
    }
}
