// check-model FILE: whether the toy can show FILE as its model. Loads it with
// the toy's own reader and looks for an object with points and faces.
//
// Exit status 0 when it can; 1 with a message on stderr when the reader
// cannot open or read the file, or when it holds no object to draw (an empty
// file or one cut short before its first mesh would give an empty window).
// The launcher asks it before it makes a file the user's model.
#include "model/model.h"

#include <stdio.h>

static int HasDrawableObject(const Model *model)
{
    for (const ModelObject *object = model->objects; object; object = object->next)
        if (object->points && object->faces && ReadU16(object->points) > 0 &&
            ReadU16(object->faces) > 0)
            return 1;
    return 0;
}

// File-wide, as the toy's own model is: the image stays until the process ends.
static Model s_model;

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: check-model FILE\n");
        return 1;
    }
    if (!LoadModel(argv[1], &s_model))
    {
        fprintf(stderr, "check-model: '%s' cannot be opened or read as a model\n", argv[1]);
        return 1;
    }
    if (!HasDrawableObject(&s_model))
    {
        fprintf(stderr, "check-model: '%s' holds no object to draw\n", argv[1]);
        return 1;
    }
    return 0;
}
