// The scene script: what one frame at a given time leaves in the model and
// submits, and a frame whose drawing was skipped.
#include "display/viewport.h"
#include "model/frame_time.h"
#include "platform/gl.h"
#include "platform/win_kernel.h"
#include "render/draw_entity.h"
#include "render/entity_list.h"
#include "render/lighting.h"
#include "render/camera.h"
#include "scene/scene.h"
#include "support/gl_feedback.h"
#include "support/gl_test_context.h"
#include "support/mesh_fixture.h"
#include "support/render_records.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

namespace
{

const char *const SCENERY[] = {"ground", "ball", "ball01", "ball02", "bench"};

// A small figure: a body, two upper arms with a pivot reference (as every
// object node after the file's first has), the five scenery objects and a
// few near-misses of their names.
void BuildFigure(MeshFixture *fixture, bool armPivots = true)
{
    const std::vector<Float3> tetra = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}};
    const std::vector<std::array<uint16_t, 3>> faces = {{0, 2, 1}, {0, 1, 3}, {0, 3, 2}, {1, 2, 3}};
    fixture->AddMesh("body", tetra, faces);
    for (const char *arm : {"L Arm_Uppr", "R Arm_Uppr"})
    {
        ModelObject *object = fixture->AddMesh(arm, {{1, 2, 3}, {2, 2, 3}, {1, 3, 3}}, {{0, 1, 2}});
        if (armPivots)
            fixture->SetPivot(object, {0, 0, 0});
    }
    for (const char *name : SCENERY)
        fixture->AddMesh(name, tetra, faces);
    for (const char *name : {"Ground", "ball03", "bench "})
        fixture->AddMesh(name, tetra, faces);
}

ModelObject *Find(const char *name)
{
    return FindObject(name, &g_model);
}

class SceneTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        BuildFigure(&fixture);
        g_model = fixture.model;
        g_camera = Camera();
    }
    void TearDown() override
    {
        FreeLightList();
        ReleaseEntityList();
        g_model = Model();
        g_camera = Camera();
    }
    MeshFixture fixture;
};

// ---- One frame --------------------------------------------------------------

TEST_F(SceneTest, FrameSubmitsOneEntityAndOneLight)
{
    UpdateSceneAt(0);
    ASSERT_NE(nullptr, g_entityList);
    ASSERT_EQ(nullptr, g_entityList->next);
    const Entity &entity = *g_entityList;
    EXPECT_EQ(300.0f, entity.position.x);
    EXPECT_EQ(0.0f, entity.position.y);
    EXPECT_EQ(0.0f, entity.position.z);
    EXPECT_EQ(0.0f, entity.angles.x);
    EXPECT_EQ(360.0f, entity.angles.y);
    EXPECT_EQ(0.0f, entity.angles.z);
    EXPECT_EQ(-1, entity.blendSrc);
    EXPECT_EQ(-1, entity.blendDst);
    EXPECT_EQ(516, entity.alphaFunc);
    EXPECT_EQ(0, entity.noDepthWrite);
    EXPECT_EQ(-1, entity.texture);
    EXPECT_EQ(&g_model, entity.model);
    EXPECT_EQ(10.0f, entity.scale);

    ASSERT_NE(nullptr, g_lightList);
    ASSERT_EQ(nullptr, g_lightList->next);
    const PointLight &light = *g_lightList;
    EXPECT_EQ(0.0f, light.position.x);
    EXPECT_EQ(0.0f, light.position.y);
    EXPECT_EQ(0.0f, light.position.z);
    EXPECT_EQ(1.0f, light.colour[0]);
    EXPECT_EQ(0.7f, light.colour[1]);
    EXPECT_EQ(0.7f, light.colour[2]);
    EXPECT_EQ(2000.0f, light.range);
}

TEST_F(SceneTest, EntityAndLightFollowTheCameraPosition)
{
    g_camera.position = {10, -20, 30};
    UpdateSceneAt(5000);
    ASSERT_NE(nullptr, g_entityList);
    EXPECT_EQ(310.0f, g_entityList->position.x);
    EXPECT_EQ(-20.0f, g_entityList->position.y);
    EXPECT_EQ(30.0f, g_entityList->position.z);
    ASSERT_NE(nullptr, g_lightList);
    EXPECT_EQ(10.0f, g_lightList->position.x);
    EXPECT_EQ(-20.0f, g_lightList->position.y);
    EXPECT_EQ(30.0f, g_lightList->position.z);
}

// Worked out apart from the program, in double precision with the rates as
// the single-precision constants 0.001f and 0.00005f. 16777217 is not a
// float: a frame time rounded to float first lands elsewhere; at 4000000000
// the decimal rates would be off by whole degrees.
TEST_F(SceneTest, ArmSwingAndTumbleFollowTheFrameTime)
{
    struct Case
    {
        uint32_t time;
        float pitch;
        Float3 angles;
    };
    const Case cases[] = {
        {0u, 0.0000000f, {0.0000000f, 360.0000000f, 0.0000000f}},
        {1571u, 50.0000000f, {28.2489281f, 358.8899536f, 28.2489281f}},
        {31416u, 0.0037478f, {360.0000000f, -0.0013081f, 360.0000000f}},
        {16777217u, 44.8520203f, {-20.0022030f, -359.4438782f, -20.0022030f}},
        {4000000000u, -47.2935333f, {-27.5365696f, 358.9453125f, -27.5365696f}},
    };
    for (const Case &c : cases)
    {
        UpdateSceneAt(c.time);
        EXPECT_EQ(c.time, g_frameTime);
        ASSERT_NE(nullptr, g_entityList);
        const Entity *entity = g_entityList;
        while (entity->next)
            entity = entity->next;
        EXPECT_NEAR(c.angles.x, entity->angles.x, 1e-4) << c.time;
        EXPECT_NEAR(c.angles.y, entity->angles.y, 1e-4) << c.time;
        EXPECT_EQ(entity->angles.x, entity->angles.z) << c.time;

        // A turn by the pitch about +y, no translation, the same for both.
        double p = c.pitch * M_PI / 180.0;
        const double rows[12] = {cos(p), 0, sin(p), 0, 1, 0, -sin(p), 0, cos(p), 0, 0, 0};
        for (const char *arm : {"L Arm_Uppr", "R Arm_Uppr"})
        {
            ModelObject *object = Find(arm);
            EXPECT_TRUE(object->flags & OBJECT_OVERRIDE) << arm;
            for (int i = 0; i < 12; ++i)
                EXPECT_NEAR(rows[i], object->override.m[i], 2e-6)
                    << arm << " at " << c.time << ", m" << i;
        }
        EXPECT_FALSE(Find("body")->flags & OBJECT_OVERRIDE);
    }
}

TEST_F(SceneTest, ArmWithoutPivotReferenceOrMissingNeverSwings)
{
    MeshFixture plain;
    BuildFigure(&plain, false);
    g_model = plain.model;
    UpdateSceneAt(1571);
    EXPECT_EQ(0u, Find("L Arm_Uppr")->flags & OBJECT_OVERRIDE);
    EXPECT_EQ(0u, Find("R Arm_Uppr")->flags & OBJECT_OVERRIDE);

    // A model without any of the script's names still gets its entity and light.
    MeshFixture bare;
    bare.AddMesh("other", {{0, 0, 0}}, {});
    g_model = bare.model;
    UpdateSceneAt(1571);
    EXPECT_EQ(0u, bare.model.objects->flags);
    ASSERT_NE(nullptr, g_entityList);
    EXPECT_NE(nullptr, g_entityList->next); // the first frame's entity and this one
    EXPECT_NE(nullptr, g_lightList);
}

TEST_F(SceneTest, TheFiveSceneryObjectsAreHiddenAndNothingElse)
{
    for (uint32_t time : {100u, 200u})
    {
        UpdateSceneAt(time);
        for (const char *name : SCENERY)
            EXPECT_EQ((uint32_t)OBJECT_HIDDEN, Find(name)->flags & OBJECT_HIDDEN) << name;
        for (const char *name : {"body", "L Arm_Uppr", "R Arm_Uppr", "Ground", "ball03", "bench "})
            EXPECT_EQ(0u, Find(name)->flags & OBJECT_HIDDEN) << name;
    }
}

TEST_F(SceneTest, UpdateSceneTakesTheTickCount)
{
    DWORD before = GetTickCount();
    UpdateScene();
    DWORD after = GetTickCount();
    EXPECT_LE((uint32_t)(g_frameTime - before), (uint32_t)(after - before));
}

// ---- A skipped frame --------------------------------------------------------

class SkippedFrameTest : public SceneTest
{
  protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        ASSERT_TRUE(CreateGLTestContext(640, 480));
        ResizeViewport(640, 480);
        InitGLState();
        g_brightness = 1.0f;
    }
    void TearDown() override
    {
        SceneTest::TearDown();
        DestroyGLTestContext();
    }
};

void ExpectSamePolygons(const std::vector<FeedbackPolygon> &a,
                        const std::vector<FeedbackPolygon> &b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i)
    {
        ASSERT_EQ(a[i].size(), b[i].size()) << "polygon " << i;
        EXPECT_EQ(0, memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(FeedbackVertex)))
            << "polygon " << i;
    }
}

// The frame at 1000 ms was submitted but never drawn; the frame at 40000 ms
// then draws its own entity first and the older one (with its older angles)
// after it, both lit by both lights.
TEST_F(SkippedFrameTest, NextDrawnFrameDrawsBothEntitiesNewestFirstUnderBothLights)
{
    UpdateSceneAt(1000);
    UpdateSceneAt(40000);
    ASSERT_NE(nullptr, g_entityList);
    ASSERT_NE(nullptr, g_entityList->next);
    ASSERT_EQ(nullptr, g_entityList->next->next);
    ASSERT_NE(nullptr, g_lightList);
    ASSERT_NE(nullptr, g_lightList->next);
    Entity older = *g_entityList, newer = *g_entityList->next;
    EXPECT_NE(older.angles.y, newer.angles.y);

    std::vector<FeedbackPolygon> drawn = CaptureFeedback([] { DrawEntityList(); });
    EXPECT_EQ(nullptr, g_entityList);
    std::vector<FeedbackPolygon> expected = CaptureFeedback(
        [&]
        {
            DrawEntity(&newer);
            DrawEntity(&older);
        });
    // Per entity: the body's 4 faces, one per arm, 4 for each of the three
    // near-miss names; the scenery is hidden.
    EXPECT_EQ(2u * 18u, drawn.size());
    ExpectSamePolygons(expected, drawn);

    // Each vertex has both lights, added before the clamp: the newer entity's
    // first vertex against one light alone.
    ModelObject *body = Find("body");
    Float3 points[3] = {{0, 0, 0}, {0, 4, 0}, {4, 0, 0}}; // face {0, 2, 1}
    Float3 sent[3], one[3];
    for (int i = 0; i < 3; ++i)
        TransformPoint(&body->world, &points[i], &sent[i]);
    PointLight single = *g_lightList;
    FreeLightList();
    SubmitLight(&single);
    LightFace(&newer, &sent[0], &sent[1], &sent[2], &one[0], &one[1], &one[2]);
    ASSERT_FALSE(drawn.empty());
    EXPECT_GT(one[0].x, 0.0f);
    EXPECT_NEAR(fminf(1.0f, 2 * one[0].x), drawn[0][0].r, 1e-5);
    EXPECT_NEAR(fminf(1.0f, 2 * one[0].y), drawn[0][0].g, 1e-5);
}

} // namespace
