// Frees what LoadModel allocated. The program never releases its model; tests
// that load many do, so that the leak checker sees only real leaks.
#pragma once
#include "model/model.h"

// Frees the index, every object of the chain and the image; leaves the model
// empty.
void ReleaseModel(Model *model);
