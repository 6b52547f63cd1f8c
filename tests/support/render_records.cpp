/*
 * Fills entity and light records from zero, so a field not set here stays 0, and empties the
 * shared entity list.
 */
#include "render_records.h"

#include <stdlib.h>

Entity PlainEntity(Model *model, Float3 position, Float3 angles)
{
    Entity entity = {};
    entity.position = position;
    entity.angles = angles;
    // Unset is -1 for these four, not the zero the record starts with.
    entity.blendSrc = entity.blendDst = entity.alphaFunc = entity.texture = -1;
    entity.model = model;
    entity.scale = 1.0f;
    return entity;
}

PointLight PointLightAt(Float3 position, float red, float green, float blue, float range)
{
    PointLight light = {};
    light.position = position;
    light.colour[0] = red;
    light.colour[1] = green;
    light.colour[2] = blue;
    light.range = range;
    return light;
}

void ReleaseEntityList(void)
{
    while (g_entityList)
    {
        // Read before the free; the global moves along with it, so the list ends null and a second
        // call does nothing.
        Entity *next = g_entityList->next;
        free(g_entityList);
        g_entityList = next;
    }
}
