// The 3DS reader on fixture files: what objects a file gives, how malformed
// files end the walk, and that no file makes the reader leave the image.
#include "model/model.h"

#include "support/chunk_writer.h"
#include "support/model_release.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdio.h>
#include <string.h>
#include <string>
#include <system_error>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// ---- Helpers ----------------------------------------------------------------

const std::vector<Float3> TRIANGLE = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
// One index triple over TRIANGLE's vertices. In the file a face takes four words, the three
// indices and a flags word, so 8 bytes.
const std::vector<Face3> ONE_FACE = {{0, 1, 2}};
const std::vector<TexCoord> THREE_UVS = {{0, 0}, {1, 0}, {0, 1}};

// An array starts with its 16-bit record count. A null pointer gives "-", so an array that was
// never stored stays distinct from one stored with no records, which gives "0".
std::string Count(const unsigned char *array)
{
    return array ? std::to_string(ReadU16(array)) : "-";
}

// One line per object: name, point/face/texture counts, node id, parent,
// and the pivot's x (fixtures give each pivot a distinct x).
std::vector<std::string> Describe(const Model &model)
{
    // The chain is followed in its own order, so the expected lists check the objects' order too.
    // A line reads "Arm 3 1 - #2 ^Body pivot 10". An object that met no node prints #0, the same
    // as a node id of 0 would.
    std::vector<std::string> lines;
    for (const ModelObject *o = model.objects; o; o = o->next)
    {
        char pivot[32] = "-";
        // Only the first of the pivot's three floats is read. Without a pivot the buffer keeps its
        // "-".
        if (o->pivot)
            snprintf(pivot, sizeof pivot, "%g", ReadF32(o->pivot));
        lines.push_back(std::string(o->name) + " " + Count(o->points) + " " + Count(o->faces) +
                        " " + Count(o->texCoords) + " #" + std::to_string(o->nodeId) + " ^" +
                        (o->parent ? o->parent->name : "-") + " pivot " + pivot);
    }
    return lines;
}

// Each test gets its own folder and model. A test may load several files in turn, as the model is
// released before each Load and once more at the end.
class ModelReaderTest : public ::testing::Test
{
  protected:
    // Runs after a failed ASSERT as well, so a test that stops early still gives back its model.
    void TearDown() override
    {
        ReleaseModel(&model);
    }
    // Returns LoadModel's result for the caller to judge. The write is checked with EXPECT because
    // ASSERT needs a function returning void. Pointers into the previous model are dead after this
    // call.
    int Load(const std::vector<unsigned char> &bytes)
    {
        ReleaseModel(&model);
        std::string path = folder.File("model.3ds");
        EXPECT_TRUE(WriteBytesFile(path, bytes));
        return LoadModel(path.c_str(), &model);
    }
    TempFolder folder;
    // Must start zeroed: the first Load releases this model before anything was loaded into it.
    Model model = {};
};

// ---- What a file gives ------------------------------------------------------

struct ReaderCase
{
    // Names the case in the failure trace.
    const char *what;
    // A plain function pointer, so the lambdas in the table can capture nothing; they use the
    // constants above, which need no capture.
    void (*write)(ChunkWriter &w);
    // The lines Describe must give, in chain order; empty when the file yields no object.
    std::vector<std::string> objects;
};

// Each case expects LoadModel to return 1, the malformed files included: broken content shortens
// the list of objects but does not fail the load. What was read before the break is kept.
const ReaderCase READER_CASES[] = {
    {"a mesh with points, faces and texture coordinates",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_MAIN).Open(C3DS_VERSION).U32(3).Close();
         w.Open(C3DS_EDITOR).Mesh("Body", TRIANGLE, ONE_FACE, THREE_UVS).Close().Close();
     },
     {"Body 3 1 3 #0 ^- pivot -"}},
    {"meshes keep the file's order",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_MAIN).Open(C3DS_EDITOR);
         // Empty lists still write their arrays, with a count of 0, so "c" prints "0 0". Left-out
         // texture coordinates write no chunk and print "-".
         w.Mesh("b", TRIANGLE, ONE_FACE).Mesh("a", {{1, 1, 1}}, {}).Mesh("c", {}, {});
         w.Close().Close();
     },
     {"b 3 1 - #0 ^- pivot -", "a 1 0 - #0 ^- pivot -", "c 0 0 - #0 ^- pivot -"}},
    {"the first chunk need not be the main chunk",
     [](ChunkWriter &w) { w.Mesh("Loose", TRIANGLE, ONE_FACE); },
     {"Loose 3 1 - #0 ^- pivot -"}},
    {"keyframer nodes give ids and parents; each pivot is the previous node's",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_MAIN).Open(C3DS_EDITOR);
         w.Mesh("Body", TRIANGLE, ONE_FACE).Mesh("Arm", TRIANGLE, ONE_FACE);
         w.Mesh("Hand", TRIANGLE, ONE_FACE).Close();
         // The keyframer header holds a name as well, which must not turn into an object.
         w.Open(C3DS_KEYFRAMER).Open(C3DS_KF_HEADER).U16(5).Name("scene").U16(100).Close();
         // A node's pivot follows its header here, and a header takes the last pivot read before
         // it. Body's header has none yet, Arm's gets Body's 10, Hand's gets Arm's 20, and Hand's
         // own 30 reaches no object.
         w.ObjectNode(1, "Body", NO_PARENT_NODE, {10, 0, 0});
         w.ObjectNode(2, "Arm", 1, {20, 0, 0});
         w.ObjectNode(3, "Hand", 2, {30, 0, 0});
         w.Close().Close();
     },
     {"Body 3 1 - #1 ^- pivot -", "Arm 3 1 - #2 ^Body pivot 10", "Hand 3 1 - #3 ^Arm pivot 20"}},
    {"a node without a mesh appends an object that can still be a parent",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_MAIN).Open(C3DS_EDITOR).Mesh("Body", TRIANGLE, ONE_FACE).Close();
         w.Open(C3DS_KEYFRAMER);
         // This node is read before Body's, yet its object comes last in the chain: the mesh
         // already made Body's record, and the one for the unknown name is appended behind it.
         w.ObjectNode(7, "$$$DUMMY", NO_PARENT_NODE, {1, 0, 0});
         w.ObjectNode(8, "Body", 7, {2, 0, 0});
         w.Close().Close();
     },
     {"Body 3 1 - #8 ^$$$DUMMY pivot 1", "$$$DUMMY - - - #7 ^- pivot -"}},
    {"two nodes of one name update one object, the later wins",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_KEYFRAMER);
         w.ObjectNode(1, "Root", NO_PARENT_NODE, {1, 0, 0});
         w.ObjectNode(2, "$$$DUMMY", 1, {2, 0, 0});
         // Replaces everything the node before set on the same object: the id goes from 2 to 3,
         // the parent from Root to none, and the pivot from 1 to 2, the last one read.
         w.ObjectNode(3, "$$$DUMMY", NO_PARENT_NODE, {3, 0, 0});
         w.Close();
     },
     {"Root - - - #1 ^- pivot -", "$$$DUMMY - - - #3 ^- pivot 2"}},
    {"node names match mesh names case-sensitively",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_EDITOR).Mesh("Body", TRIANGLE, ONE_FACE).Close();
         w.Open(C3DS_KEYFRAMER).ObjectNode(1, "body", NO_PARENT_NODE, {1, 0, 0}).Close();
     },
     {"Body 3 1 - #0 ^- pivot -", "body - - - #1 ^- pivot -"}},
    {"node id and pivot carry over to a node that lacks its own",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_KEYFRAMER);
         w.ObjectNode(4, "A", NO_PARENT_NODE, {1, 0, 0});
         // This node has a header only. The id 4 and the pivot at x = 1 are still those read in
         // A's node.
         w.Open(C3DS_OBJECT_NODE).NodeHeader("B", NO_PARENT_NODE).Close();
         w.Close();
     },
     {"A - - - #4 ^- pivot -", "B - - - #4 ^- pivot 1"}},
    {"parent id 0 finds an object that never met a node",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_EDITOR).Mesh("ground", TRIANGLE, ONE_FACE).Mesh("Body", TRIANGLE, ONE_FACE);
         // An object's id is 0 until a node sets it. Body has become 1 by the time parents are
         // linked, so the search for 0 stops at "ground".
         w.Close().Open(C3DS_KEYFRAMER).ObjectNode(1, "Body", 0, {1, 0, 0}).Close();
     },
     {"ground 3 1 - #0 ^- pivot -", "Body 3 1 - #1 ^ground pivot -"}},
    {"a named object holding a light or a camera has no mesh",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_EDITOR);
         // The name alone makes the object; with no mesh chunk under it, its three arrays stay
         // null.
         w.Open(C3DS_NAMED_OBJECT).Name("Lamp").Open(C3DS_LIGHT).F32(1).F32(2).F32(3).Close();
         w.Close();
         w.Open(C3DS_NAMED_OBJECT).Name("Eye").Open(C3DS_CAMERA).F32(0).F32(0).F32(0);
         w.F32(1).F32(1).F32(1).F32(0).F32(45).Close().Close();
         w.Close();
     },
     {"Lamp - - - #0 ^- pivot -", "Eye - - - #0 ^- pivot -"}},
    {"sub-chunks of a face array are walked past, texture coordinates after them found",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_NAMED_OBJECT).Name("Body").Open(C3DS_TRI_OBJECT).PointArray(TRIANGLE);
         // Written by hand so that the chunk stays open for sub-chunks after its records: a count
         // of 1, three indices, then the flags word 7.
         w.Open(C3DS_FACE_ARRAY).U16(1).U16(0).U16(1).U16(2).U16(7);
         w.Open(C3DS_MATERIAL_GROUP).Name("red").U16(1).U16(0).Close();
         w.Open(C3DS_SMOOTH_GROUP).U32(1).Close().Close();
         w.TexVerts(THREE_UVS);
         w.Open(C3DS_MESH_MATRIX);
         for (int i = 0; i < 12; ++i)
             w.F32(1);
         w.Close().Close().Close();
     },
     {"Body 3 1 3 #0 ^- pivot -"}},
    {"a skipped chunk hides what looks like chunks inside it",
     [](ChunkWriter &w)
     {
         // An id the reader does not enter. It is passed by its length, which covers the whole
         // mesh inside, so "Hidden" gives no object.
         w.Open(0xAFFF).Mesh("Hidden", TRIANGLE, ONE_FACE).Close();
         w.Mesh("Seen", TRIANGLE, ONE_FACE);
     },
     {"Seen 3 1 - #0 ^- pivot -"}},
    {"arrays before any object are passed over",
     [](ChunkWriter &w)
     {
         // There is no object yet for these arrays to belong to, and they must not wait for the
         // next one: "First" shows its own single point, not the triangle's three.
         w.Open(C3DS_MAIN).PointArray(TRIANGLE).FaceArray(ONE_FACE).TexVerts(THREE_UVS);
         w.Mesh("First", {{1, 2, 3}}, {}).Close();
     },
     {"First 1 0 - #0 ^- pivot -"}},
    {"a zero length ends the walk; parents are still linked",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_EDITOR).Mesh("Body", TRIANGLE, ONE_FACE).Mesh("Arm", TRIANGLE, ONE_FACE);
         w.Close().Open(C3DS_KEYFRAMER);
         w.ObjectNode(1, "Body", NO_PARENT_NODE, {1, 0, 0}).ObjectNode(2, "Arm", 1, {2, 0, 0});
         // A valid length counts the 6 header bytes, so 0 is impossible, and a walk that advanced
         // by it would stay on this chunk forever. Arm's link to Body shows that linking comes
         // after the walk, however it ended.
         w.Header(0x1234, 0).Mesh("Later", TRIANGLE, ONE_FACE).Close();
     },
     {"Body 3 1 - #1 ^- pivot -", "Arm 3 1 - #2 ^Body pivot 1"}},
    {"a length beyond the whole file ends the walk",
     [](ChunkWriter &w)
     {
         w.Mesh("Kept", TRIANGLE, ONE_FACE);
         // A length this close to 2^32 would wrap round if added to a position in 32 bits and
         // could pass for a small step.
         w.Header(C3DS_VERSION, 0xFFFFFFF0u).Mesh("Lost", TRIANGLE, ONE_FACE);
     },
     {"Kept 3 1 - #0 ^- pivot -"}},
    {"a point array that runs past the end ends the walk",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_NAMED_OBJECT).Name("Cut").Open(C3DS_TRI_OBJECT);
         // 100 points need 1200 bytes, but 12 follow. The object made by the name stays, without
         // its points.
         w.Open(C3DS_POINT_ARRAY).U16(100).F32(1).F32(2).F32(3).Close().Close().Close();
     },
     {"Cut - - - #0 ^- pivot -"}},
    {"a face array that runs past the end ends the walk",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_NAMED_OBJECT).Name("Cut").Open(C3DS_TRI_OBJECT).PointArray(TRIANGLE);
         // Two faces need 16 bytes and 8 are there. The point array read before them is kept.
         w.Open(C3DS_FACE_ARRAY).U16(2).U16(0).U16(1).U16(2).U16(0).Close().Close().Close();
     },
     {"Cut 3 - - #0 ^- pivot -"}},
    {"a texture array that runs past the end ends the walk",
     [](ChunkWriter &w)
     {
         w.Open(C3DS_NAMED_OBJECT).Name("Cut").Open(C3DS_TRI_OBJECT).PointArray(TRIANGLE);
         // Three coordinate pairs need 24 bytes, while the file ends after 8.
         w.Open(C3DS_TEX_VERTS).U16(3).F32(0).F32(0).Close().Close().Close();
     },
     {"Cut 3 - - #0 ^- pivot -"}},
    {"a name without its NUL ends the walk",
     [](ChunkWriter &w)
     { w.Mesh("Kept", TRIANGLE, ONE_FACE).Header(C3DS_NAMED_OBJECT, 9).Raw("abc", 3); },
     {"Kept 3 1 - #0 ^- pivot -"}},
    {"a node header cut inside its parent id ends the walk",
     [](ChunkWriter &w)
     {
         w.Mesh("Body", TRIANGLE, ONE_FACE);
         w.Open(C3DS_NODE_HDR).Name("Body").U16(0).U16(0).U16(1).Close();
         // Taken off after the chunks were closed, so the stored length still counts the byte that
         // is gone and reaches one past the end of the file.
         w.Bytes().pop_back();
     },
     {"Body 3 1 - #0 ^- pivot -"}},
    {"a header cut short at the end is not read",
     [](ChunkWriter &w) { w.Mesh("Kept", TRIANGLE, ONE_FACE).U16(C3DS_MAIN).U16(6); },
     {"Kept 3 1 - #0 ^- pivot -"}},
    {"a file in another format gives no objects",
     [](ChunkWriter &w) { w.Raw("GIF89a\x01\x00\x01\x00\x80\x00\x00", 13); },
     {}},
    {"an empty file gives no objects", [](ChunkWriter &) {}, {}},
};

// EXPECT rather than ASSERT, so one wrong case does not hide those after it.
TEST_F(ModelReaderTest, ObjectsOfEachFile)
{
    for (const ReaderCase &c : READER_CASES)
    {
        SCOPED_TRACE(c.what);
        ChunkWriter w;
        c.write(w);
        EXPECT_EQ(Load(w.Bytes()), 1);
        EXPECT_EQ(Describe(model), c.objects);
    }
}

TEST_F(ModelReaderTest, MissingFileGivesZeroAndAnEmptyModel)
{
    // The record lives on the stack and must not be freed. LoadModel has to overwrite the pointer
    // even when it fails; otherwise TearDown would release a model that still refers to this dead
    // local.
    ModelObject stale = {};
    model.objects = &stale;
    model.image = nullptr;
    EXPECT_EQ(LoadModel(folder.File("absent.3ds").c_str(), &model), 0);
    EXPECT_EQ(model.objects, nullptr);
    EXPECT_EQ(model.image, nullptr);
}

// A file that opens but cannot be read whole is not taken as loaded: a
// folder (it opens on Linux, its read fails), a file too long for one read,
// and a kernel attribute file, whose length says a page but whose read gives
// a few bytes.
TEST_F(ModelReaderTest, FileNotReadInFullGivesZero)
{
    // The folder itself is the first path: it can be opened but not read as a file.
    std::vector<std::string> paths = {folder.Path()};
    std::string huge = folder.File("huge.3ds");
    ASSERT_TRUE(WriteBytesFile(huge, {}));
    std::error_code grown;
    // 3 GiB is more than a signed 32-bit count can hold and more than Linux transfers in one read.
    // The ull suffix keeps the shift from overflowing an int.
    std::filesystem::resize_file(huge, 3ull << 30, grown); // sparse where it can be
    ASSERT_FALSE(grown) << grown.message();
    paths.push_back(huge);
    for (const char *attribute : {"/sys/kernel/profiling", "/sys/power/state"})
    {
        struct stat info;
        // The stated length must be above zero, since its mismatch with the bytes read is what is
        // tested. One such file is enough; where neither exists, the other two paths still run.
        if (stat(attribute, &info) == 0 && info.st_size > 0)
        {
            paths.push_back(attribute);
            break;
        }
    }
    for (const std::string &path : paths)
    {
        SCOPED_TRACE(path);
        EXPECT_EQ(LoadModel(path.c_str(), &model), 0);
        EXPECT_EQ(model.image, nullptr);
        EXPECT_EQ(model.objects, nullptr);
    }
}

// ---- The records point into the image ---------------------------------------

TEST_F(ModelReaderTest, RecordsPointAtTheirChunkData)
{
    ChunkWriter w;
    w.Open(C3DS_MAIN).Open(C3DS_EDITOR).Open(C3DS_NAMED_OBJECT).Name("Body");
    w.Open(C3DS_TRI_OBJECT);
    // Offset is where the next chunk will start. Adding 6 skips its header, the 2-byte id and the
    // 4-byte length, and lands on the array's count word.
    size_t points = w.Offset() + 6;
    w.PointArray({{1.5f, -2, 3}, {4, 5, 6}});
    size_t faces = w.Offset() + 6;
    w.FaceArray({{1, 0, 1}});
    size_t uvs = w.Offset() + 6;
    w.TexVerts({{0.25f, 0.75f}, {1, 0}});
    w.Close().Close().Close();
    w.Open(C3DS_KEYFRAMER).Open(C3DS_OBJECT_NODE).Open(C3DS_NODE_ID).U16(9).Close();
    size_t nodeName = w.Offset() + 6;
    w.NodeHeader("Body", 9).Close();
    w.Open(C3DS_OBJECT_NODE).Open(C3DS_NODE_ID).U16(10).Close();
    size_t pivot = w.Offset() + 6;
    // Here the pivot is written ahead of the header, unlike the nodes ObjectNode writes, so this
    // node gets its own.
    w.Open(C3DS_PIVOT).F32(7).F32(8).F32(9).Close().NodeHeader("Other", 9).Close();
    w.Close().Close();
    ASSERT_EQ(Load(w.Bytes()), 1);

    const unsigned char *image = model.image;
    ModelObject *body = model.objects;
    ASSERT_NE(body, nullptr);
    // Three chunk headers stand before the name: main, editor and named object, which puts it at
    // byte 18.
    EXPECT_EQ((const unsigned char *)body->name, image + 6 + 6 + 6);
    EXPECT_EQ(body->points, image + points);
    EXPECT_EQ(body->faces, image + faces);
    EXPECT_EQ(body->texCoords, image + uvs);
    // Points behind the name, at the node's words: "Body" and its NUL take 5 bytes.
    EXPECT_EQ(body->nodeHeader, image + nodeName + 5);
    Float3 second;
    // Past the 2-byte count and the 12 bytes of the first point lies {4, 5, 6}.
    ReadFloat3(body->points + 2 + 12, &second);
    EXPECT_EQ(second.x, 4);
    EXPECT_EQ(second.z, 6);
    EXPECT_EQ(ReadU16(body->faces + 2), 1);
    // The second float of the first pair, behind the count and one 4-byte float.
    EXPECT_EQ(ReadF32(body->texCoords + 2 + 4), 0.75f);
    // A node may name itself as its parent; the cycle is left for the
    // transforms to survive.
    EXPECT_EQ(body->parent, body);

    ModelObject *other = body->next;
    ASSERT_NE(other, nullptr);
    // A PIVOT read before the node header is the one it takes.
    EXPECT_EQ(other->pivot, image + pivot);
    EXPECT_EQ(ReadF32(other->pivot + 8), 9);
    EXPECT_EQ(other->nodeId, 10);
    EXPECT_EQ(other->parent, body);
    EXPECT_EQ(other->next, nullptr);
    // A loaded object starts with no frame stamp and no flags, so it counts as not yet updated,
    // visible and without override.
    EXPECT_EQ(model.objects->frameStamp, 0u);
    EXPECT_EQ(model.objects->flags, 0u);
}

// ---- Lookups and setters ----------------------------------------------------

TEST_F(ModelReaderTest, LookupsReturnTheFirstExactMatch)
{
    // Two objects are called "Arm" and one "arm". The third exists only to show that a duplicate
    // further down the chain is not returned.
    ChunkWriter w;
    w.Open(C3DS_EDITOR).Mesh("Arm", TRIANGLE, ONE_FACE).Mesh("arm", TRIANGLE, {});
    w.Mesh("Arm", {}, {}).Close();
    w.Open(C3DS_KEYFRAMER).ObjectNode(5, "arm", NO_PARENT_NODE, {0, 0, 0}).Close();
    ASSERT_EQ(Load(w.Bytes()), 1);
    ModelObject *first = model.objects;
    ModelObject *second = first->next;

    EXPECT_EQ(FindObject("Arm", &model), first);
    EXPECT_EQ(FindObject("arm", &model), second);
    EXPECT_EQ(FindObject("ARM", &model), nullptr);
    EXPECT_EQ(FindObject("Ar", &model), nullptr);
    EXPECT_EQ(FindObjectByNodeId(&model, 5), second);
    // The third object has id 0 as well; the earlier one wins, as with names.
    EXPECT_EQ(FindObjectByNodeId(&model, 0), first);
    EXPECT_EQ(FindObjectByNodeId(&model, 6), nullptr);
}

TEST_F(ModelReaderTest, SettersChangeOnlyTheNamedObject)
{
    ChunkWriter w;
    w.Mesh("ball", TRIANGLE, ONE_FACE).Mesh("L Arm_Uppr", TRIANGLE, ONE_FACE);
    ASSERT_EQ(Load(w.Bytes()), 1);
    ModelObject *ball = model.objects;
    ModelObject *arm = ball->next;

    EXPECT_EQ(SetObjectHidden(&model, "ball", 0), ball);
    EXPECT_EQ(ball->flags, (uint32_t)OBJECT_HIDDEN);
    // The argument is a visibility: 0 sets the hidden flag and 2, like 1, is nonzero and clears
    // it.
    EXPECT_EQ(SetObjectHidden(&model, "ball", 2), ball);
    EXPECT_EQ(ball->flags, 0u);
    // Hidden again so that the ball has a flag to lose while the arm is being changed.
    SetObjectHidden(&model, "ball", 0);

    const Mat34 first = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    const Mat34 second = {{-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12}};
    EXPECT_EQ(SetObjectOverride(&model, "L Arm_Uppr", &first), arm);
    EXPECT_EQ(arm->flags, (uint32_t)OBJECT_OVERRIDE);
    EXPECT_EQ(memcmp(&arm->override, &first, sizeof first), 0);
    // Null switches the override off by clearing its flag; the stored matrix is left alone.
    SetObjectOverride(&model, "L Arm_Uppr", nullptr);
    EXPECT_EQ(arm->flags, 0u);
    EXPECT_EQ(memcmp(&arm->override, &first, sizeof first), 0) << "null keeps the matrix";
    SetObjectOverride(&model, "L Arm_Uppr", &second);
    EXPECT_EQ(arm->flags, (uint32_t)OBJECT_OVERRIDE);
    EXPECT_EQ(memcmp(&arm->override, &second, sizeof second), 0);
    EXPECT_EQ(ball->flags, (uint32_t)OBJECT_HIDDEN) << "the other object is untouched";

    // A name that matches nothing, or matches only when case is ignored, gives null, and the
    // checks below show the arm unchanged.
    EXPECT_EQ(SetObjectHidden(&model, "bench", 0), nullptr);
    EXPECT_EQ(SetObjectOverride(&model, "l arm_uppr", &first), nullptr);
    EXPECT_EQ(arm->flags, (uint32_t)OBJECT_OVERRIDE);
    EXPECT_EQ(memcmp(&arm->override, &second, sizeof second), 0);
}

// ---- Malformed files never lead the reader outside the image ----------------

// Every array an object points to fits in the image, and so do names and the
// node header's words; the image is exactly as long as the file, so the
// address checker also sees any read past its end.
void ExpectInsideImage(const Model &model, size_t size)
{
    const unsigned char *begin = model.image, *end = model.image + size;
    // Compares the count with the bytes left instead of forming at + count, which for a huge count
    // could itself run past the end or wrap.
    auto inside = [&](const unsigned char *at, size_t count)
    { return at >= begin && at <= end && count <= (size_t)(end - at); };
    auto expectArray = [&](const ModelObject *o, const unsigned char *array, size_t recordSize)
    {
        if (array)
        {
            // 2 bytes for the count plus the records: three points must fit in 2 + 3 * 12 = 38
            // bytes. A null array passes, as malformed files may leave any of them unset.
            EXPECT_TRUE(inside(array, 2 + recordSize * ReadU16(array))) << o->name;
        }
    };
    for (const ModelObject *o = model.objects; o; o = o->next)
    {
        const unsigned char *name = (const unsigned char *)o->name;
        ASSERT_TRUE(inside(name, strlen(o->name) + 1));
        // Record sizes as stored: three floats for a point, four words for a face, two floats for
        // a texture coordinate.
        expectArray(o, o->points, 12);
        expectArray(o, o->faces, 8);
        expectArray(o, o->texCoords, 8);
        // Three words, the last being the parent id.
        EXPECT_TRUE(!o->nodeHeader || inside(o->nodeHeader, 6)) << o->name;
        EXPECT_TRUE(!o->pivot || inside(o->pivot, 12)) << o->name;
    }
}

// The figure's chunks with or without the main, editor and keyframer
// containers around them. A cut file keeps the main chunk's full length,
// which ends the walk at once; without the containers a cut lands inside
// the arrays, names and node headers themselves.
std::vector<unsigned char> Figure(bool wrapped)
{
    ChunkWriter w;
    if (wrapped)
        w.Open(C3DS_MAIN).Open(C3DS_VERSION).U32(3).Close().Open(C3DS_EDITOR);
    w.Mesh("Body", TRIANGLE, ONE_FACE, THREE_UVS).Mesh("Arm", TRIANGLE, ONE_FACE);
    if (wrapped)
        w.Close().Open(C3DS_KEYFRAMER);
    w.ObjectNode(1, "Body", NO_PARENT_NODE, {1, 2, 3});
    // The last node has no mesh, so the figure also covers the path that appends an object.
    w.ObjectNode(2, "Arm", 1, {4, 5, 6}).ObjectNode(3, "$$$DUMMY", 2, {7, 8, 9});
    if (wrapped)
        w.Close().Close();
    return w.Bytes();
}

TEST_F(ModelReaderTest, EveryCutOfAFileStaysInside)
{
    std::vector<unsigned char> full = Figure(false);
    size_t objectsSeen = 0;
    // Runs from the empty file to the complete one, both included.
    for (size_t size = 0; size <= full.size(); ++size)
    {
        SCOPED_TRACE(size);
        // A vector of exactly this size makes the file, and so the image, end at the cut.
        std::vector<unsigned char> cut(full.begin(), full.begin() + size);
        ASSERT_EQ(Load(cut), 1);
        ExpectInsideImage(model, size);
        objectsSeen += Describe(model).size();
    }
    // Guards against an empty success: if most cuts gave no objects, the checks above would have
    // nothing to look at. The sum has to average more than one object per byte of the file.
    EXPECT_GT(objectsSeen, full.size()) << "the cuts reach the objects";
}

TEST_F(ModelReaderTest, EveryGarbledByteStaysInside)
{
    // Zero, a small value, and the largest byte without and with its top bit. In the high byte of
    // a length, 0x7F gives a huge positive number and 0xFF one that is negative when taken as
    // signed.
    const unsigned char garbles[] = {0x00, 0x01, 0x7F, 0xFF};
    for (bool wrapped : {true, false})
    {
        std::vector<unsigned char> full = Figure(wrapped);
        for (size_t at = 0; at < full.size(); ++at)
        {
            for (unsigned char value : garbles)
            {
                SCOPED_TRACE(testing::Message()
                             << "wrapped " << wrapped << ", byte " << at << " = " << (int)value);
                // A fresh copy each time, so that one byte at most differs from the valid figure.
                std::vector<unsigned char> garbled = full;
                garbled[at] = value;
                ASSERT_EQ(Load(garbled), 1);
                ExpectInsideImage(model, garbled.size());
            }
        }
    }
}

} // namespace
