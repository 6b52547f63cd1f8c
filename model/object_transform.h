// World transforms of a model's objects for the current frame time.
#pragma once
#include "model/model.h"

// Turns the file's axes into the program's: (x, y, z) -> (-y, x, z).
extern const Mat34 RootMatrix;

// Gives the object (parents first) its world for the frame time, at most once
// per frame time. An override turns the object about its first vertex, or
// about its origin when its point array is empty. A parent chain that loops
// back stops at the object already stamped for this frame time.
void UpdateObjectTransform(Model *model, ModelObject *object, float scale);
