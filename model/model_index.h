// The object table's index: by name and by node id, it answers exactly what
// a walk of the chain from its start answers (the first match in chain
// order), without the walk, so that a file with tens of thousands of objects
// loads in linear time instead of quadratic.
//
// It is an accelerator, not data: when its memory cannot be had, the model
// drops it and the lookups walk the chain as before, with the same results.
#pragma once
#include "model/model.h"

// Gives an empty model its index; without memory the model stays without.
void StartModelIndex(Model *model);
// Takes in an object just appended to the chain (by name).
void IndexAppendedObject(Model *model, ModelObject *object);
// Takes in every object's node id, which is settled once the walk is over.
void IndexNodeIds(Model *model);
// Frees the index; the model's lookups walk the chain from then on.
void DropModelIndex(Model *model);

// 1 when the index can answer, with the first object of that name (or
// null) in *found; 0 when the chain must be walked.
int IndexFindByName(const Model *model, const char *name, ModelObject **found);
// The same for a node id; 0 also before IndexNodeIds.
int IndexFindByNodeId(const Model *model, uint16_t id, ModelObject **found);
