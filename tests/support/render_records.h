// Entity and light records for render and scene tests and benchmarks.
#pragma once
#include "render/entity_list.h"

// An entity with no render options (no blending, alpha test or texture,
// depth writes on) and scale 1.
Entity PlainEntity(Model *model, Float3 position, Float3 angles = {0, 0, 0});

PointLight PointLightAt(Float3 position, float red, float green, float blue, float range);

// Releases what is left in the entity list, as drawing it would, for tests
// that submit without drawing.
void ReleaseEntityList(void);
