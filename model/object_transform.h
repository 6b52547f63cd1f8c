// World transforms of a model's objects for the current frame time.
#pragma once
#include "model/model.h"

// Turns the file's axes into the program's: (x, y, z) -> (-y, x, z).
extern const Mat34 RootMatrix;

void UpdateObjectTransform(Model *model, ModelObject *object, float scale);
