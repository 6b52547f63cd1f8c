// Sends a model's visible objects as one batch of lit triangles: every face's
// vertices are transformed and lit on the CPU, with a colour per vertex.
#pragma once
#include "model/model.h"
#include "render/entity_list.h"

// Draws every visible object of model with the texture, scale, position and
// angles of entity, into the current GL context. Called by DrawEntity.
void DrawModel(Model *model, const Entity *entity);
