// The per-frame script of the one scene: the frame time, the arm swing, the
// hidden scenery, and one model instance and one light submitted for drawing.
#pragma once
#include "model/model.h"

#include <stdint.h>

// The program's one model, which the scene's entity draws. Filled once by
// start-up with LoadModel and not replaced afterwards.
extern Model g_model;

// One frame of the script at the system's tick count.
void UpdateScene(void);

// One frame of the script at the given frame time in milliseconds:
// UpdateScene passes the tick count; tools and tests pose the scene at a
// moment of their choosing.
void UpdateSceneAt(uint32_t frameTime);
