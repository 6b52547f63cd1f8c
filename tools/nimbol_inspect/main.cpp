// nimbol-inspect FILE.3ds
//
// Loads a model file as the toy does and prints one line per object in chain
// order, tab-separated: name, point count, face count, texture-coordinate
// count (each "-" when the object has no such array), node id, the parent's
// name ("-" when none), and "yes" or "no" for a pivot reference. Bytes of a
// name below 0x20, 0x7F and the backslash are written as \xNN, so that a
// malformed name cannot break the table.
//
// Exit status 0 when the file was read, 1 when it was not (or on wrong use),
// with a message on stderr.
#include "model/model.h"

#include <stdio.h>

static void PrintName(const char *name)
{
    for (const unsigned char *c = (const unsigned char *)name; *c; ++c)
    {
        if (*c < 0x20 || *c == 0x7F || *c == '\\')
            printf("\\x%02X", *c);
        else
            putchar(*c);
    }
}

static void PrintCount(const unsigned char *array)
{
    if (array)
        printf("\t%u", (unsigned)ReadU16(array));
    else
        printf("\t-");
}

static void PrintObject(const ModelObject *object)
{
    PrintName(object->name);
    PrintCount(object->points);
    PrintCount(object->faces);
    PrintCount(object->texCoords);
    printf("\t%u\t", (unsigned)object->nodeId);
    if (object->parent)
        PrintName(object->parent->name);
    else
        printf("-");
    printf("\t%s\n", object->pivot ? "yes" : "no");
}

// File-wide so that the model stays reachable until the process ends, like
// the toy's own.
static Model s_model;

int main(int argc, char **argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: nimbol-inspect FILE.3ds\n");
        return 1;
    }
    if (!LoadModel(argv[1], &s_model))
    {
        fprintf(stderr, "nimbol-inspect: cannot open or read '%s'\n", argv[1]);
        return 1;
    }
    for (const ModelObject *object = s_model.objects; object; object = object->next)
        PrintObject(object);
    return fflush(stdout) == 0 ? 0 : 1;
}
