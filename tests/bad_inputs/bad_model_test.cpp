// Malformed model files, read and drawn as the program does it: LoadModel,
// the transforms of two frames, DrawEntity into a real off-screen context.
// What the user would see is the depth image, which the window's shape is
// made from: each bad file must give exactly the picture of what is left of
// it when the damage is cut away (its "remains"), and nothing may crash or
// read outside the file's bytes (the sanitizers watch).
#include "display/viewport.h"
#include "model/frame_time.h"
#include "model/model.h"
#include "platform/gl.h"
#include "render/draw_entity.h"
#include "render/entity_list.h"
#include "render/camera.h"
#include "support/chunk_writer.h"
#include "support/gl_test_context.h"
#include "support/model_release.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <math.h>
#include <pthread.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

const int WIDTH = 160;
const int HEIGHT = 120;

// ---- Model pieces -----------------------------------------------------------

// A square that faces the eye once the program's root turn has put it into
// place; `offset` moves it sideways so that two squares do not overlap.
std::vector<Float3> Square(float offset)
{
    return {
        {-20 + offset, 0, -20}, {20 + offset, 0, -20}, {-20 + offset, 0, 20}, {20 + offset, 0, 20}};
}
const std::vector<Face3> SQUARE_FACES = {{0, 1, 2}, {2, 1, 3}};

// Opens the main and editor chunks and writes the "Body" square that every
// file of the table keeps intact.
ChunkWriter &BeginWithBody(ChunkWriter &w)
{
    return w.Open(C3DS_MAIN).Open(C3DS_EDITOR).Mesh("Body", Square(-30), SQUARE_FACES);
}

// The "Arm" square, to the right of the body.
ChunkWriter &Arm(ChunkWriter &w)
{
    return w.Mesh("Arm", Square(30), SQUARE_FACES);
}

// ---- The table --------------------------------------------------------------

struct BadModel
{
    const char *name;
    std::function<void(ChunkWriter &)> bad;
    std::function<void(ChunkWriter &)> remains; // what the user sees of it
    // Past the depth to which the update follows parents, an object may be
    // left undrawn instead (never drawn anywhere else).
    bool mayVanish = false;
};

const BadModel BAD_MODELS[] = {
    // The main chunk of a cut file claims more bytes than the file has, so
    // the walk ends on it: nothing is read and the window shows nothing.
    {"truncated",
     [](ChunkWriter &w)
     {
         BeginWithBody(w);
         Arm(w);
         w.Close().Close();
         w.Bytes().resize(w.Bytes().size() - 40); // into the Arm's faces
     },
     [](ChunkWriter &) {}},
    // A cut behind containers whose lengths claim only their headers (the
    // walk enters a container whatever its length says): what comes before
    // the cut object is drawn.
    {"truncated inside an object",
     [](ChunkWriter &w)
     {
         w.Header(C3DS_MAIN, 6).Header(C3DS_EDITOR, 6).Mesh("Body", Square(-30), SQUARE_FACES);
         Arm(w);
         w.Bytes().resize(w.Bytes().size() - 20);
     },
     [](ChunkWriter &w)
     { w.Header(C3DS_MAIN, 6).Header(C3DS_EDITOR, 6).Mesh("Body", Square(-30), SQUARE_FACES); }},
    {"zero-length chunk ends the walk",
     [](ChunkWriter &w)
     {
         BeginWithBody(w).Header(0x1234, 0);
         Arm(w).Close().Close();
     },
     [](ChunkWriter &w) { BeginWithBody(w).Close().Close(); }},
    {"chunk longer than the file ends the walk",
     [](ChunkWriter &w)
     {
         BeginWithBody(w).Header(0x1234, 0x7FFFFFF0u);
         Arm(w).Close().Close();
     },
     [](ChunkWriter &w) { BeginWithBody(w).Close().Close(); }},
    {"oversized point count",
     [](ChunkWriter &w)
     {
         BeginWithBody(w).Open(C3DS_NAMED_OBJECT).Name("Arm").Open(C3DS_TRI_OBJECT);
         w.Open(C3DS_POINT_ARRAY).U16(65535);
         for (const Float3 &p : Square(30))
             w.F32(p.x).F32(p.y).F32(p.z);
         w.Close().FaceArray(SQUARE_FACES).Close().Close().Close().Close();
     },
     [](ChunkWriter &w) { BeginWithBody(w).Close().Close(); }},
    {"oversized face count",
     [](ChunkWriter &w)
     {
         BeginWithBody(w).Open(C3DS_NAMED_OBJECT).Name("Arm").Open(C3DS_TRI_OBJECT);
         w.PointArray(Square(30)).Open(C3DS_FACE_ARRAY).U16(40000);
         w.U16(0).U16(1).U16(2).U16(0);
         w.Close().Close().Close().Close().Close();
     },
     [](ChunkWriter &w) { BeginWithBody(w).Close().Close(); }},
    {"face indices out of range",
     [](ChunkWriter &w)
     {
         BeginWithBody(w);
         w.Mesh("Arm", Square(30), {{0, 1, 2}, {2, 1, 4}, {65535, 0, 1}, {2, 1, 3}});
         w.Close().Close();
     },
     [](ChunkWriter &w)
     {
         BeginWithBody(w);
         Arm(w).Close().Close();
     }},
    {"NaN and infinite vertices",
     [](ChunkWriter &w)
     {
         BeginWithBody(w);
         std::vector<Float3> points = Square(30);
         points.push_back({NAN, 0, 0});
         points.push_back({0, INFINITY, 0});
         w.Mesh("Arm", points, {{0, 1, 2}, {2, 1, 3}, {0, 1, 4}, {2, 5, 3}, {4, 4, 5}});
         w.Close().Close();
     },
     [](ChunkWriter &w)
     {
         BeginWithBody(w);
         Arm(w).Close().Close();
     }},
    // The objects of a loop take each other's transform as it stands, which
    // is the all-zero matrix of a new object: they are drawn collapsed to a
    // point and are not seen. The rest of the model is drawn as usual.
    {"hierarchy that loops",
     [](ChunkWriter &w)
     {
         BeginWithBody(w);
         Arm(w).Mesh("Hand", Square(90), SQUARE_FACES).Close();
         w.Open(C3DS_KEYFRAMER).ObjectNode(1, "Body", NO_PARENT_NODE, {0, 0, 0});
         w.ObjectNode(2, "Arm", 3, {0, 0, 0}).ObjectNode(3, "Hand", 2, {0, 0, 0});
         w.Close().Close();
     },
     [](ChunkWriter &w) { BeginWithBody(w).Close().Close(); }},
    {"object that is its own parent",
     [](ChunkWriter &w)
     {
         BeginWithBody(w);
         Arm(w).Close();
         w.Open(C3DS_KEYFRAMER).ObjectNode(2, "Arm", 2, {0, 0, 0}).Close().Close();
     },
     [](ChunkWriter &w) { BeginWithBody(w).Close().Close(); }},
    // A chain far deeper than any real model, listed deepest first so that
    // the first update has to walk all of it, parents first.
    {"hierarchy 20000 nodes deep",
     [](ChunkWriter &w)
     {
         const int depth = 20000;
         BeginWithBody(w);
         for (int i = depth - 1; i >= 0; --i)
             w.Open(C3DS_NAMED_OBJECT)
                 .Name(("n" + std::to_string(i)).c_str())
                 .Open(C3DS_TRI_OBJECT)
                 .PointArray({{0, 0, 0}})
                 .Close()
                 .Close();
         w.Close().Open(C3DS_KEYFRAMER);
         w.ObjectNode((uint16_t)depth, "Body", (uint16_t)(depth - 1), {0, 0, 0});
         for (int i = depth - 1; i >= 0; --i)
             w.ObjectNode((uint16_t)i, ("n" + std::to_string(i)).c_str(),
                          i == 0 ? NO_PARENT_NODE : (uint16_t)(i - 1), {0, 0, 0});
         w.Close().Close();
     },
     [](ChunkWriter &w) { BeginWithBody(w).Close().Close(); }, true},
};

// ---- Loading and drawing as the program does --------------------------------

// The program's one thread on Windows has 1 MiB of stack; the table runs on
// no more, so that a recursion a file can make deep enough shows here.
const size_t PROGRAM_STACK = 1 << 20;

void RunOnProgramStack(const std::function<void()> &body)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, PROGRAM_STACK);
    pthread_t thread;
    auto run = [](void *argument) -> void *
    {
        MakeGLTestContextCurrent(1);
        (*(const std::function<void()> *)argument)();
        MakeGLTestContextCurrent(0);
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, run, (void *)&body), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

class BadModelTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateGLTestContext(WIDTH, HEIGHT));
        ResizeViewport(WIDTH, HEIGHT);
        InitGLState();
        g_camera = Camera();
        g_brightness = 1.0f;
        PointLight light = {};
        light.colour[0] = light.colour[1] = light.colour[2] = 1.0f;
        light.range = 2000.0f;
        SubmitLight(&light);
    }
    void TearDown() override
    {
        FreeLightList();
        DestroyGLTestContext();
    }

    // Loads the file and draws two frames of it (the second reuses the
    // first's transforms' inputs); returns the depth image of the second.
    std::vector<float> Picture(const std::function<void(ChunkWriter &)> &build)
    {
        ChunkWriter w;
        build(w);
        std::string path = folder.File("nimbol.3ds");
        EXPECT_TRUE(w.Save(path));
        Model model;
        EXPECT_EQ(LoadModel(path.c_str(), &model), 1);

        std::vector<float> depth((size_t)WIDTH * HEIGHT);
        for (uint32_t frame = 1; frame <= 2; ++frame)
        {
            g_frameTime = frame * 20;
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            Entity entity = {};
            entity.position = {300, 0, 0};
            entity.blendSrc = entity.blendDst = entity.alphaFunc = entity.texture = -1;
            entity.model = &model;
            entity.scale = 1.0f;
            SubmitEntity(&entity);
            DrawEntityList();
        }
        glReadPixels(0, 0, WIDTH, HEIGHT, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        ReleaseModel(&model);
        return depth;
    }

    static long ModelPixels(const std::vector<float> &depth)
    {
        long count = 0;
        for (float d : depth)
            count += d < 1.0f;
        return count;
    }

    TempFolder folder;
};

TEST_F(BadModelTest, EachBadFileShowsExactlyWhatRemainsOfIt)
{
    MakeGLTestContextCurrent(0);
    RunOnProgramStack(
        [this]
        {
            // The picture of the body alone is no empty window: the comparison
            // means something.
            long bodyPixels =
                ModelPixels(Picture([](ChunkWriter &w) { BeginWithBody(w).Close().Close(); }));
            ASSERT_GT(bodyPixels, 100);
            ASSERT_LT(bodyPixels, (long)WIDTH * HEIGHT / 2);

            for (const BadModel &c : BAD_MODELS)
            {
                SCOPED_TRACE(c.name);
                std::vector<float> bad = Picture(c.bad);
                std::vector<float> remains = Picture(c.remains);
                if (c.mayVanish && ModelPixels(bad) == 0)
                    continue;
                EXPECT_EQ(ModelPixels(bad), ModelPixels(remains));
                EXPECT_TRUE(bad == remains) << "the pictures differ";
            }
        });
    MakeGLTestContextCurrent(1);
}

} // namespace
