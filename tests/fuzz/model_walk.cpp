/*
 * Writes the fuzzer's bytes to a file, loads it as a model and walks everything the loader
 * produced. First come the bounds of the pointers into the file image, because the later steps
 * read through them. Then lookups and parent links are compared with the plain list order. Last,
 * four frames are transformed and drawn into the GL sink, whose triangle count must match a count
 * taken here straight from the face arrays.
 */
#include "model_walk.h"

#include "fuzz_check.h"
#include "gl_sink.h"

#include "model/frame_time.h"
#include "model/model.h"
#include "model/object_transform.h"
#include "render/draw_model.h"
#include "render/entity_list.h"
#include "support/model_release.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>

// ---- Everything the reader keeps lies inside the image ----------------------

struct ImageBounds
{
    // Borrowed from the model, so the bounds are good until ReleaseModel.
    const unsigned char *start;
    size_t size;
};

static int Inside(const ImageBounds *image, const unsigned char *at, size_t count)
{
    // Rejecting pointers outside first keeps the subtraction below from going negative. One past
    // the end passes, but has room for zero bytes.
    if (at < image->start || at > image->start + image->size)
        return 0;
    // Comparing with the room left avoids forming at + count, which could overflow. In a 100-byte
    // image, offset 98 has room for 2 bytes, not 3.
    return count <= (size_t)(image->start + image->size - at);
}

// A 16-bit count and count records of `recordSize` bytes.
static void CheckArray(const ImageBounds *image, const unsigned char *array, size_t recordSize,
                       const char *what, const char *name)
{
    // A null array means the object has none, which is allowed.
    if (!array)
        return;
    // The two count bytes must be inside before ReadU16 may read them.
    FUZZ_CHECK(Inside(image, array, 2), "%s of '%s' starts outside the image", what, name);
    // Three points of 12 bytes need 2 + 36 = 38 bytes.
    size_t bytes = 2 + recordSize * ReadU16(array);
    FUZZ_CHECK(Inside(image, array, bytes), "%s of '%s' (%zu bytes) runs past the image", what,
               name, bytes);
}

static void CheckObjectBounds(const ImageBounds *image, const ModelObject *object)
{
    const unsigned char *name = (const unsigned char *)object->name;
    FUZZ_CHECK(name && Inside(image, name, 1), "an object's name lies outside the image");
    // The search is limited to the rest of the image. It comes before the other checks because
    // they print the name with %s, which needs the NUL.
    FUZZ_CHECK(memchr(name, 0, image->size - (size_t)(name - image->start)),
               "an object's name has no NUL inside the image");
    CheckArray(image, object->points, 12, "the point array", object->name);
    CheckArray(image, object->faces, 8, "the face array", object->name);
    CheckArray(image, object->texCoords, 8, "the texture coordinates", object->name);
    // Six bytes, because the parent id is read at offset 4 in CheckLookups.
    if (object->nodeHeader)
        FUZZ_CHECK(Inside(image, object->nodeHeader, 6),
                   "the node header of '%s' runs past the image", object->name);
    if (object->pivot)
        FUZZ_CHECK(Inside(image, object->pivot, 12), "the pivot of '%s' runs past the image",
                   object->name);
}

// ---- Lookups and links ------------------------------------------------------

static void CheckLookups(Model *model)
{
    for (ModelObject *object = model->objects; object; object = object->next)
    {
        // With duplicate names the result may be an earlier object than this one, so names are
        // compared, not pointers.
        ModelObject *byName = FindObject(object->name, model);
        FUZZ_CHECK(byName && strcmp(byName->name, object->name) == 0,
                   "FindObject('%s') misses an object of that name", object->name);
        // No object ahead of the result may carry the name; this pins lookups to the first in list
        // order.
        for (ModelObject *before = model->objects; before != byName; before = before->next)
            FUZZ_CHECK(strcmp(before->name, object->name) != 0,
                       "FindObject('%s') is not the first of that name", object->name);

        // Ids may repeat too, and follow the same rule as names.
        ModelObject *byId = FindObjectByNodeId(model, object->nodeId);
        FUZZ_CHECK(byId && byId->nodeId == object->nodeId,
                   "FindObjectByNodeId(%u) misses an object with that id", object->nodeId);
        for (ModelObject *before = model->objects; before != byId; before = before->next)
            FUZZ_CHECK(before->nodeId != object->nodeId,
                       "FindObjectByNodeId(%u) is not the first with that id", object->nodeId);

        // A node's parent is the first object with the node's parent id.
        if (object->nodeHeader)
            FUZZ_CHECK(object->parent == FindObjectByNodeId(model, ReadU16(object->nodeHeader + 4)),
                       "'%s' is linked to the wrong parent", object->name);
        else
            FUZZ_CHECK(!object->parent, "'%s' has a parent without a node header", object->name);
    }
}

// ---- Transforms and drawing -------------------------------------------------

// Faces whose three indices name existing vertices (and coordinates, when
// they are sent): the drawing may leave out any other face, never these.
static long WellFormedFaces(const Model *model, int textured)
{
    long count = 0;
    for (const ModelObject *object = model->objects; object; object = object->next)
    {
        // Hidden objects and those without faces or points add nothing to the expected count.
        if ((object->flags & OBJECT_HIDDEN) || !object->faces || !object->points)
            continue;
        unsigned points = ReadU16(object->points);
        // Coordinate indices matter just when the entity is textured and the object has
        // coordinates; otherwise a face is judged by its points alone.
        int withCoords = textured && object->texCoords;
        unsigned coords = withCoords ? ReadU16(object->texCoords) : 0;
        unsigned faces = ReadU16(object->faces);
        for (unsigned f = 0; f < faces; ++f)
        {
            // Skips the 2-byte count, then 8 bytes per face: face 2 starts at 2 + 16 = 18, with
            // its indices at 18, 20 and 22.
            const unsigned char *face = object->faces + 2 + 8 * f;
            int fits = 1;
            for (int i = 0; i < 3; ++i)
            {
                unsigned index = ReadU16(face + 2 * i);
                // Once one index is out of range, fits stays 0 for the face. With 4 points,
                // indices 0, 3, 4 do not count.
                fits = fits && index < points && (!withCoords || index < coords);
            }
            count += fits;
        }
    }
    return count;
}

// Used for the failure message alone, to show how many faces were there before the malformed ones
// were left out.
static long AllFaces(const Model *model)
{
    long count = 0;
    for (const ModelObject *object = model->objects; object; object = object->next)
    {
        if (!(object->flags & OBJECT_HIDDEN) && object->faces && object->points)
            count += ReadU16(object->faces);
    }
    return count;
}

static void DrawFrame(Model *model, uint32_t frameTime, float scale, int texture)
{
    // Set before the transforms, which must stamp each object that has points with this value.
    // Callers pass a new non-zero number per frame, so neither an old stamp nor the 0 of an
    // untouched object can pass.
    g_frameTime = frameTime;
    for (ModelObject *object = model->objects; object; object = object->next)
    {
        UpdateObjectTransform(model, object, scale);
        if (object->points)
            FUZZ_CHECK(object->frameStamp == frameTime, "'%s' was not brought up to date",
                       object->name);
        else
            FUZZ_CHECK(object->frameStamp == 0, "'%s' without points was updated", object->name);
    }

    Entity entity = {};
    entity.position = {300.0f, 0.0f, 0.0f};
    entity.blendSrc = entity.blendDst = entity.alphaFunc = -1;
    entity.texture = texture;
    entity.model = model;
    entity.scale = scale;
    PointLight light = {};
    light.position = {250.0f, -40.0f, 60.0f};
    light.colour[0] = light.colour[1] = light.colour[2] = 0.9f;
    light.range = 400.0f;
    SubmitLight(&light);

    // Reset directly before the draw, so the totals below belong to this model alone.
    GLSinkReset();
    DrawModel(model, &entity);
    FreeLightList();

    // One batch is required even when the model has no face to draw.
    FUZZ_CHECK(g_glSink.batchesBegun == 1 && g_glSink.batchesEnded == 1,
               "%d batches begun and %d ended for one model", g_glSink.batchesBegun,
               g_glSink.batchesEnded);
    FUZZ_CHECK(g_glSink.texturingOn, "2D texturing left off after the model");
    // Every face whose indices name existing vertices is sent; a face that
    // names one outside its arrays is left out.
    long triangles = g_glSink.vertices / 3;
    // The division above is exact, as glEnd accepts whole triangles only. A texture of -1 means
    // untextured, so bad coordinate indices must not drop a face then.
    long wellFormed = WellFormedFaces(model, texture != -1);
    FUZZ_CHECK(triangles == wellFormed, "%ld triangles drawn, %ld of %ld faces can be drawn",
               triangles, wellFormed, AllFaces(model));
    if (texture == -1)
        FUZZ_CHECK(g_glSink.texCoords == 0, "texture coordinates sent for an untextured entity");
}

// A quarter turn about z with a translation, which the pivot correction
// takes out again, and a matrix of NaN for the objects after it.
static void OverrideEveryObject(Model *model)
{
    // Nine rotation values come first, then the translation 5, 6, 7.
    const Mat34 turn = {{0.0f, -1.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 5.0f, 6.0f, 7.0f}};
    Mat34 broken;
    for (float &value : broken.m)
        value = nanf("");
    // Every fifth object, at index 4, 9 and so on, gets the NaN matrix; a model with fewer than
    // five objects gets none.
    int index = 0;
    for (ModelObject *object = model->objects; object; object = object->next, ++index)
    {
        // Through the setter for the first of each name, straight for the rest.
        const Mat34 *matrix = index % 5 == 4 ? &broken : &turn;
        // A name leads to its first object, so later duplicates cannot be reached through the
        // setter. For those the matrix and the flag are set by hand, and both are needed.
        if (FindObject(object->name, model) == object)
            SetObjectOverride(model, object->name, matrix);
        else
        {
            object->override = *matrix;
            object->flags |= OBJECT_OVERRIDE;
        }
        FUZZ_CHECK(object->flags & OBJECT_OVERRIDE, "'%s' took no override", object->name);
    }
}

// ---- The check --------------------------------------------------------------

void CheckModelWalk(const uint8_t *data, size_t size)
{
    // Built on the first call; each input then overwrites the same file.
    static std::string path = std::string(FuzzScratchFolder()) + "/model.3ds";
    FUZZ_CHECK(FuzzWriteFile(path.c_str(), data, size), "could not write %s", path.c_str());

    Model model;
    // A recognisable non-zero fill, so a field LoadModel fails to set does not pass for null or 0.
    memset(&model, 0xA5, sizeof model);
    // Any content must load, even empty or garbage; malformed data may cost objects or faces, not
    // the load.
    FUZZ_CHECK(LoadModel(path.c_str(), &model) == 1, "a readable file of %zu bytes did not load",
               size);
    FUZZ_CHECK(model.image, "a loaded model without its image");
    // Skipped for empty input, where data may be null and memcmp must not be given it.
    FUZZ_CHECK(size == 0 || memcmp(model.image, data, size) == 0,
               "the image differs from the file");

    // The size is that of the input, not one reported by the loader, so the bounds are independent
    // of the code under test.
    ImageBounds image = {model.image, size};
    for (const ModelObject *object = model.objects; object; object = object->next)
        CheckObjectBounds(&image, object);
    CheckLookups(&model);

    // The frames vary texture and scale, with 0 and a negative scale among them. Overrides are set
    // after the second frame and stay on, so the first two cover the model's own transforms and
    // the last two the overridden ones.
    DrawFrame(&model, 1, 10.0f, -1);
    DrawFrame(&model, 2, 0.0f, 7);
    OverrideEveryObject(&model);
    DrawFrame(&model, 3, 10.0f, 7);
    DrawFrame(&model, 4, -1.0f, -1);

    // Comes last, because the names and arrays used above point into the image.
    ReleaseModel(&model);
}

static int registered = RegisterFuzzCheck("model", CheckModelWalk);
