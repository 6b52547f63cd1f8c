// Drawing the frame's entities: the view and entity transforms, the render
// options, and the model itself.
#pragma once
#include "render/entity_list.h"

// The global brightness: the grey that DrawEntity leaves as the current
// colour. Written only by RenderFrame, which sets 1.0 before drawing.
extern float g_brightness;

// Draws every entity of the entity list, the one submitted last first, and
// releases each record right after its draw; leaves the list empty.
void DrawEntityList(void);

// Draws one entity into the current context, whose matrix mode is the
// model-view. Leaves behind the model-view of this entity, the current colour
// (b, b, b, 1), 2D texturing on, and the options it asked for put back off
// (blending, alpha test) or on (depth writes).
void DrawEntity(const Entity *entity);
