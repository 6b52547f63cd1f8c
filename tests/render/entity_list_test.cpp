// The entity and light lists: copies on submit, order, the bound, a failed
// allocation, and the release order of FreeLightList and DrawEntityList.
// The executable is linked with malloc, free and glTranslatef wrapped (see
// CMakeLists.txt): the wrappers pass every call through and, while a test
// asks, fail an allocation or log which records are released and which
// entity positions are drawn, in order.
#include "platform/gl.h"
#include "render/draw_entity.h"
#include "render/entity_list.h"
#include "render/camera.h"
#include "support/gl_test_context.h"
#include "support/mesh_fixture.h"
#include "support/render_records.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <string>
#include <vector>

// ---- Wrapped calls ----------------------------------------------------------

namespace
{
int failingAllocations;                   // allocations still to fail
std::vector<const void *> watchedRecords; // released records are logged by index
std::vector<std::string> *eventLog;       // null: nothing is logged
} // namespace

extern "C"
{
    void *__real_malloc(size_t size);
    void __real_free(void *block);
    void __real_glTranslatef(GLfloat x, GLfloat y, GLfloat z);

    void *__wrap_malloc(size_t size)
    {
        if (failingAllocations > 0)
        {
            --failingAllocations;
            return 0;
        }
        return __real_malloc(size);
    }

    void __wrap_free(void *block)
    {
        if (eventLog && block)
            for (size_t i = 0; i < watchedRecords.size(); ++i)
                if (watchedRecords[i] == block)
                    eventLog->push_back("free " + std::to_string(i));
        __real_free(block);
    }

    // The view translation is (-0, -0, 0) with the camera at the origin; every
    // other translation is an entity's position, logged by its x.
    void __wrap_glTranslatef(GLfloat x, GLfloat y, GLfloat z)
    {
        if (eventLog && x != 0)
            eventLog->push_back("draw " + std::to_string((int)x));
        __real_glTranslatef(x, y, z);
    }
}

namespace
{

Entity EntityAtX(float x, Model *model)
{
    return PlainEntity(model, {x, 0, 0});
}

PointLight LightWithRange(float range)
{
    return PointLightAt({0, 0, 0}, 0, 0, 0, range);
}

// What the wrapped calls log while run() goes, the given records watched.
template <typename Record, typename Run>
std::vector<std::string> LogDuring(const std::vector<Record *> &records, Run run)
{
    watchedRecords.assign(records.begin(), records.end());
    std::vector<std::string> log;
    eventLog = &log;
    run();
    eventLog = 0;
    return log;
}

template <typename Record> std::vector<Record *> Chain(Record *head)
{
    std::vector<Record *> records;
    for (Record *at = head; at; at = at->next)
        records.push_back(at);
    return records;
}

class EntityListTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        eventLog = 0;
        watchedRecords.clear();
        failingAllocations = 0;
        FreeLightList();
        ReleaseEntityList();
    }
    MeshFixture empty; // a model without objects: drawing sends nothing
};

// ---- Submitting -------------------------------------------------------------

TEST_F(EntityListTest, SubmitAppendsWholeCopiesAndIgnoresTheCallersNext)
{
    Entity stray = EntityAtX(-1, &empty.model);
    Entity first = {{1, 2, 3}, {4, 5, 6}, 7, 8, 9, 10, 11, &empty.model, &stray, 12.5f};
    SubmitEntity(&first);
    Entity kept = first;
    first.position.x = 99; // the submitter reuses its record
    first.scale = 0;
    Entity second = EntityAtX(2, &empty.model);
    SubmitEntity(&second);

    std::vector<Entity *> entities = Chain(g_entityList);
    ASSERT_EQ(2u, entities.size());
    EXPECT_NE(&first, entities[0]);
    EXPECT_EQ(kept.position.x, entities[0]->position.x);
    EXPECT_EQ(kept.position.z, entities[0]->position.z);
    EXPECT_EQ(kept.angles.y, entities[0]->angles.y);
    EXPECT_EQ(7, entities[0]->blendSrc);
    EXPECT_EQ(8, entities[0]->blendDst);
    EXPECT_EQ(9, entities[0]->alphaFunc);
    EXPECT_EQ(10, entities[0]->noDepthWrite);
    EXPECT_EQ(11, entities[0]->texture);
    EXPECT_EQ(&empty.model, entities[0]->model);
    EXPECT_EQ(12.5f, entities[0]->scale);
    EXPECT_EQ(2.0f, entities[1]->position.x);
    EXPECT_EQ(nullptr, entities[1]->next);

    PointLight light = {{1, 2, 3}, {0.1f, 0.2f, 0.3f}, 500, &light};
    SubmitLight(&light);
    light.range = 1;
    PointLight other = LightWithRange(700);
    SubmitLight(&other);
    std::vector<PointLight *> lights = Chain(g_lightList);
    ASSERT_EQ(2u, lights.size());
    EXPECT_EQ(500.0f, lights[0]->range);
    EXPECT_EQ(0.2f, lights[0]->colour[1]);
    EXPECT_EQ(3.0f, lights[0]->position.z);
    EXPECT_EQ(700.0f, lights[1]->range);
    EXPECT_EQ(nullptr, lights[1]->next);
}

// Frames that keep returning before they draw would grow the lists without
// end; at the bound the oldest record makes room for the new one.
TEST_F(EntityListTest, ListsKeepTheNewestSixteenRecords)
{
    for (int i = 0; i < 20; ++i)
    {
        Entity entity = EntityAtX((float)i, &empty.model);
        SubmitEntity(&entity);
        PointLight light = LightWithRange((float)i);
        SubmitLight(&light);
    }
    std::vector<Entity *> entities = Chain(g_entityList);
    std::vector<PointLight *> lights = Chain(g_lightList);
    ASSERT_EQ(16u, entities.size());
    ASSERT_EQ(16u, lights.size());
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ((float)(i + 4), entities[i]->position.x);
        EXPECT_EQ((float)(i + 4), lights[i]->range);
    }
    // The records given up were released: the leak checker sees none.
}

TEST_F(EntityListTest, RecordThatCannotBeAllocatedIsDropped)
{
    Entity kept = EntityAtX(1, &empty.model);
    SubmitEntity(&kept);
    PointLight keptLight = LightWithRange(1);
    SubmitLight(&keptLight);

    failingAllocations = 2;
    Entity lost = EntityAtX(2, &empty.model);
    SubmitEntity(&lost);
    PointLight lostLight = LightWithRange(2);
    SubmitLight(&lostLight);
    EXPECT_EQ(0, failingAllocations);

    Entity later = EntityAtX(3, &empty.model);
    SubmitEntity(&later);
    PointLight laterLight = LightWithRange(3);
    SubmitLight(&laterLight);

    std::vector<Entity *> entities = Chain(g_entityList);
    std::vector<PointLight *> lights = Chain(g_lightList);
    ASSERT_EQ(2u, entities.size());
    ASSERT_EQ(2u, lights.size());
    EXPECT_EQ(1.0f, entities[0]->position.x);
    EXPECT_EQ(3.0f, entities[1]->position.x);
    EXPECT_EQ(1.0f, lights[0]->range);
    EXPECT_EQ(3.0f, lights[1]->range);
}

// ---- Releasing --------------------------------------------------------------

TEST_F(EntityListTest, FreeLightListReleasesFromTheTailAndEmptiesTheList)
{
    FreeLightList(); // empty: nothing happens
    EXPECT_EQ(nullptr, g_lightList);

    for (int i = 0; i < 3; ++i)
    {
        PointLight light = LightWithRange((float)i);
        SubmitLight(&light);
    }
    std::vector<std::string> log = LogDuring(Chain(g_lightList), [] { FreeLightList(); });
    EXPECT_EQ(nullptr, g_lightList);
    EXPECT_EQ((std::vector<std::string>{"free 2", "free 1", "free 0"}), log);
}

class DrawEntityListTest : public EntityListTest
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(CreateGLTestContext(64, 64));
        g_camera = Camera();
        g_brightness = 1.0f;
    }
    void TearDown() override
    {
        EntityListTest::TearDown();
        DestroyGLTestContext();
    }
};

TEST_F(DrawEntityListTest, EmptyListDrawsNothingAndStaysEmpty)
{
    std::vector<std::string> log = LogDuring(Chain(g_entityList), [] { DrawEntityList(); });
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(nullptr, g_entityList);
}

TEST_F(DrawEntityListTest, LastSubmittedIsDrawnFirstAndEachIsReleasedRightAfterItsDraw)
{
    const float positions[] = {100, 200, 300}; // A, B, C
    for (float x : positions)
    {
        Entity entity = EntityAtX(x, &empty.model);
        SubmitEntity(&entity);
    }
    std::vector<std::string> log = LogDuring(Chain(g_entityList), [] { DrawEntityList(); });

    EXPECT_EQ((std::vector<std::string>{"draw 300", "free 2", "draw 200", "free 1", "draw 100",
                                        "free 0"}),
              log);
    EXPECT_EQ(nullptr, g_entityList);

    // The next submission starts a new list.
    Entity next = EntityAtX(400, &empty.model);
    SubmitEntity(&next);
    ASSERT_NE(nullptr, g_entityList);
    EXPECT_EQ(400.0f, g_entityList->position.x);
    EXPECT_EQ(nullptr, g_entityList->next);
}

} // namespace
