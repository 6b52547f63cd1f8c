// The object table's lookups as a walk of the chain gives them (the first
// match in chain order), worked out apart from the model's own code, and a
// check that a loaded model answers the same everywhere.
#pragma once
#include "model/model.h"

#include <string>

// Empty when every lookup by name (each object's own name and near misses
// of it), every lookup of all 65,536 node ids and every parent link equal
// the walk's; else what differed first.
std::string LookupsDifferFromWalk(Model *model);

// The number of objects in the model's chain.
size_t ObjectCount(const Model *model);
