/*
 * Drops the index while the chain still stands, then frees each object only after reading its next
 * pointer.
 */
#include "model_release.h"

#include "model/model_index.h"

#include <stdlib.h>

void ReleaseModel(Model *model)
{
    DropModelIndex(model);
    ModelObject *object = model->objects;
    while (object)
    {
        ModelObject *next = object->next;
        free(object);
        object = next;
    }
    free(model->image);
    model->objects = 0;
    model->image = 0;
}
