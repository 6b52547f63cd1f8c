// The frame's draw requests and point lights: two program-wide lists of heap
// copies, filled by the scene update and emptied by the frame render.
#pragma once
#include "model/model.h"

struct Entity
{
    Float3 position;   // world position (Z up)
    Float3 angles;     // degrees
    int32_t blendSrc;  // -1: no blending
    int32_t blendDst;  // -1: blendSrc serves as the destination factor too
    int32_t alphaFunc; // -1: no alpha test; else compared with reference 0
    int32_t noDepthWrite;
    int32_t texture; // -1: untextured
    Model *model;    // never null, not owned
    Entity *next;
    float scale;
};

struct PointLight
{
    Float3 position;
    float colour[3];
    float range;
    PointLight *next;
};

// Heads of the two lists; null when empty. Written only by the operations
// below and by DrawEntityList, which empties the entity list.
extern Entity *g_entityList;
extern PointLight *g_lightList;

void SubmitEntity(const Entity *entity);
void SubmitLight(const PointLight *light);
void FreeLightList(void);
