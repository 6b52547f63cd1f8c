// Per-vertex point lighting: the worked values, the edge rules (exact range,
// behind the face, zero cosine), the single clamp, and LightFace's use of
// the entity's position and angles.
#include "render/lighting.h"
#include "support/render_records.h"

#include <gtest/gtest.h>

#include <math.h>
#include <random>
#include <string.h>
#include <vector>

namespace
{

const float SQRT_HALF = 0.70710678f;

PointLight Light(Float3 position, float r, float g, float b, float range)
{
    return PointLightAt(position, r, g, b, range);
}

// The scene's light, at the origin.
PointLight SceneLight()
{
    return Light({0, 0, 0}, 1.0f, 0.7f, 0.7f, 2000.0f);
}

class LightingTest : public ::testing::Test
{
  protected:
    void TearDown() override
    {
        FreeLightList();
    }
    void Submit(const std::vector<PointLight> &lights)
    {
        for (const PointLight &light : lights)
            SubmitLight(&light);
    }
};

void ExpectColour(const Float3 &actual, float r, float g, float b, const char *label)
{
    EXPECT_NEAR(actual.x, r, 1e-5f) << label;
    EXPECT_NEAR(actual.y, g, 1e-5f) << label;
    EXPECT_NEAR(actual.z, b, 1e-5f) << label;
}

// ---- LightVertex ------------------------------------------------------------

struct VertexCase
{
    const char *label;
    std::vector<PointLight> lights;
    Float3 w;
    Float3 n;
    Float3 expected;
};

TEST_F(LightingTest, VertexColourFollowsDistanceDirectionAndTheSingleClamp)
{
    const Float3 towardOrigin = {0, 0, -1};
    const VertexCase cases[] = {
        {"no lights: black", {}, {0, 0, 1000}, towardOrigin, {0, 0, 0}},
        {"half the range along the normal",
         {SceneLight()},
         {0, 0, 1000},
         towardOrigin,
         {0.5f, 0.35f, 0.35f}},
        {"45 degrees off the normal",
         {SceneLight()},
         {0, 0, 1000},
         {0, -SQRT_HALF, -SQRT_HALF},
         {0.5f * SQRT_HALF, 0.35f * SQRT_HALF, 0.35f * SQRT_HALF}},
        {"exactly at the range", {SceneLight()}, {0, 0, 2000}, towardOrigin, {0, 0, 0}},
        {"beyond the range", {SceneLight()}, {0, 0, 2500}, towardOrigin, {0, 0, 0}},
        {"light behind the face", {SceneLight()}, {0, 0, 1000}, {0, 0, 1}, {0, 0, 0}},
        {"light barely behind the face",
         {SceneLight()},
         {0, 0, 1000},
         {0, 0.01f, 0.99995f},
         {0, 0, 0}},
        {"vertex at the light: full colour",
         {Light({5, 5, 5}, 1.0f, 0.7f, 0.7f, 2000)},
         {5, 5, 5},
         towardOrigin,
         {1.0f, 0.7f, 0.7f}},
        {"zero normal: full factor", {SceneLight()}, {0, 0, 1000}, {0, 0, 0}, {0.5f, 0.35f, 0.35f}},
        {"light in the face's plane: full factor",
         {SceneLight()},
         {0, 0, 1000},
         {1, 0, 0},
         {0.5f, 0.35f, 0.35f}},
        {"two lights of 0.8 clamp to 1",
         {Light({0, 0, 0}, 1.6f, 1.6f, 0.4f, 2000), Light({0, 0, 2000}, 1.6f, 1.6f, 0.4f, 2000)},
         {0, 0, 1000},
         {0, 0, 0},
         {1.0f, 1.0f, 0.4f}},
        {"the clamp comes once, after every light",
         {Light({0, 0, 0}, 3.0f, 0, 0, 2000), Light({0, 0, 0}, -2.0f, 0, 0, 2000)},
         {0, 0, 1000},
         towardOrigin,
         {0.5f, 0, 0}},
        {"no lower clamp",
         {Light({0, 0, 0}, -1.0f, 0, 0, 2000)},
         {0, 0, 1000},
         towardOrigin,
         {-0.5f, 0, 0}},
        {"a light out of range adds nothing to one in range",
         {SceneLight(), Light({0, 0, 5000}, 1, 1, 1, 100)},
         {0, 0, 1000},
         towardOrigin,
         {0.5f, 0.35f, 0.35f}},
    };
    for (const VertexCase &c : cases)
    {
        Submit(c.lights);
        Float3 colour = {9, 9, 9};
        LightVertex(&c.w, &c.n, &colour);
        ExpectColour(colour, c.expected.x, c.expected.y, c.expected.z, c.label);
        FreeLightList();
    }
}

// The rule written out step by step in single precision, as the lighting is
// defined; an optimised LightVertex must agree with it to the bit.
Float3 StepByStepLightVertex(const Float3 &w, const Float3 &n)
{
    float c[3] = {0, 0, 0};
    for (const PointLight *light = g_lightList; light; light = light->next)
    {
        Float3 d;
        Subtract(&w, &light->position, &d);
        float dist = Normalize(&d);
        if (!(dist < light->range))
            continue;
        float k = Dot(&n, &d);
        if (k > 0)
            continue;
        float f = k < 0 ? 1.0f - (k + 1.0f) : 1.0f;
        for (int j = 0; j < 3; ++j)
            c[j] = c[j] + ((light->range - dist) / light->range * light->colour[j]) * f;
    }
    for (float &channel : c)
        channel = channel > 1.0f ? 1.0f : channel;
    return {c[0], c[1], c[2]};
}

TEST_F(LightingTest, VertexColourIsBitIdenticalToTheStepByStepRule)
{
    Submit({SceneLight(), Light({250, -40, 90}, 0.3f, 0.9f, 0.1f, 700),
            Light({-100, 300, 20}, 0.8f, 0.8f, 1.5f, 1500)});
    std::mt19937 random(99);
    std::uniform_real_distribution<float> coordinate(-600.0f, 600.0f);
    for (int trial = 0; trial < 2000; ++trial)
    {
        Float3 w = {coordinate(random), coordinate(random), coordinate(random)};
        Float3 n = {coordinate(random), coordinate(random), coordinate(random)};
        Normalize(&n);
        Float3 expected = StepByStepLightVertex(w, n), actual;
        LightVertex(&w, &n, &actual);
        ASSERT_EQ(0, memcmp(&expected, &actual, sizeof expected)) << "trial " << trial;
    }
}

// ---- LightFace --------------------------------------------------------------

Model noModel; // the lighting reads only the entity's placement

Entity EntityAt(Float3 position, Float3 angles)
{
    return PlainEntity(&noModel, position, angles);
}

TEST_F(LightingTest, EmptyLightListGivesBlackFaces)
{
    Entity entity = EntityAt({300, 0, 0}, {0, 0, 0});
    Float3 p1 = {0, 0, 0}, p2 = {0, 0, 10}, p3 = {0, 10, 0};
    Float3 c[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    LightFace(&entity, &p1, &p2, &p3, &c[0], &c[1], &c[2]);
    for (const Float3 &colour : c)
        ExpectColour(colour, 0, 0, 0, "empty list");
}

// Vertex order decides the side: seen from the light at the origin, the
// entity at (300, 0, 0) puts p1, p2, p3 counter-clockwise, so the face is
// lit; its vertices lie at different distances and directions and so get
// different colours from the one normal.
TEST_F(LightingTest, FaceTowardTheLightIsLitPerVertexAndTheReversedFaceIsNot)
{
    Submit({SceneLight()});
    Entity entity = EntityAt({300, 0, 0}, {0, 0, 0});
    Float3 p1 = {0, 0, 0}, p2 = {0, 0, 100}, p3 = {0, 100, 0};
    Float3 c1, c2, c3;
    LightFace(&entity, &p1, &p2, &p3, &c1, &c2, &c3);

    // The normal is -x; vertex i lies at distance r_i with cosine 300 / r_i.
    const Float3 world[3] = {{300, 0, 0}, {300, 0, 100}, {300, 100, 0}};
    const Float3 *colours[3] = {&c1, &c2, &c3};
    for (int i = 0; i < 3; ++i)
    {
        double r =
            sqrt(world[i].x * world[i].x + world[i].y * world[i].y + world[i].z * world[i].z);
        double lit = (2000.0 - r) / 2000.0 * (300.0 / r);
        ExpectColour(*colours[i], (float)lit, (float)(0.7 * lit), (float)(0.7 * lit), "lit");
    }
    EXPECT_GT(c1.x, c2.x);
    EXPECT_EQ(c2.x, c3.x); // same distance and cosine by symmetry

    LightFace(&entity, &p1, &p3, &p2, &c1, &c2, &c3);
    ExpectColour(c1, 0, 0, 0, "reversed");
    ExpectColour(c2, 0, 0, 0, "reversed");
    ExpectColour(c3, 0, 0, 0, "reversed");
}

// With yaw 180 the face at x = +300 is carried to x = -300 and turned to face
// +x: a light at x = -600 that lit the unturned face is then behind it.
TEST_F(LightingTest, EntityAnglesCarryTheFaceIntoWorldSpace)
{
    Submit({Light({-600, 0, 0}, 1, 1, 1, 2000)});
    Float3 p1 = {300, 0, 0}, p2 = {300, 0, 100}, p3 = {300, 100, 0};
    Float3 c1, c2, c3;

    Entity still = EntityAt({0, 0, 0}, {0, 0, 0});
    LightFace(&still, &p1, &p2, &p3, &c1, &c2, &c3);
    ExpectColour(c1, 1100.0f / 2000.0f, 1100.0f / 2000.0f, 1100.0f / 2000.0f, "unturned");

    Entity turned = EntityAt({0, 0, 0}, {0, 180, 0});
    LightFace(&turned, &p1, &p2, &p3, &c1, &c2, &c3);
    ExpectColour(c1, 0, 0, 0, "turned away");

    // Moved by the entity's position instead, the same face is lit from
    // 300 units nearer: 600 instead of 900.
    Entity moved = EntityAt({-300, 0, 0}, {0, 0, 0});
    LightFace(&moved, &p1, &p2, &p3, &c1, &c2, &c3);
    ExpectColour(c1, 1400.0f / 2000.0f, 1400.0f / 2000.0f, 1400.0f / 2000.0f, "moved");
}

TEST_F(LightingTest, DegenerateFaceTakesTheFullAttenuatedColourOfEveryLight)
{
    Submit({SceneLight(), Light({300, 0, 500}, 0, 0, 0.5f, 2000)});
    Entity entity = EntityAt({300, 0, 0}, {0, 0, 0});
    Float3 p[3] = {{0, 0, 0}, {0, 0, 100}, {0, 0, 200}};
    Float3 c[3];
    LightFace(&entity, &p[0], &p[1], &p[2], &c[0], &c[1], &c[2]);
    for (int i = 0; i < 3; ++i)
    {
        double z = p[i].z;
        double first = (2000.0 - sqrt(300.0 * 300.0 + z * z)) / 2000.0;
        double second = (2000.0 - (500.0 - z)) / 2000.0;
        ExpectColour(c[i], (float)first, (float)(0.7 * first), (float)(0.7 * first + 0.5 * second),
                     "degenerate");
    }
}

// A face at a random place near (300, 0, 0) under random angles.
struct RandomFace
{
    Entity entity;
    Float3 p[3];
};

RandomFace MakeRandomFace(std::mt19937 *random)
{
    std::uniform_real_distribution<float> angle(-720.0f, 720.0f);
    std::uniform_real_distribution<float> coordinate(-150.0f, 150.0f);
    RandomFace face;
    face.entity = EntityAt({300.0f + coordinate(*random), coordinate(*random), coordinate(*random)},
                           {angle(*random), angle(*random), angle(*random)});
    for (Float3 &point : face.p)
        point = {coordinate(*random), coordinate(*random), coordinate(*random)};
    return face;
}

// The face's colours are exactly those of the three vertices carried with
// EntityPointToWorld and lit with the face's unit normal, bit for bit, for
// any angles: however LightFace arrives at the world positions, it must not
// change a single result.
TEST_F(LightingTest, FaceColoursAreBitIdenticalToPerVertexWorldPositions)
{
    Submit({SceneLight(), Light({250, -40, 90}, 0.3f, 0.9f, 0.1f, 700)});
    std::mt19937 random(1234);
    for (int trial = 0; trial < 500; ++trial)
    {
        RandomFace face = MakeRandomFace(&random);
        const Entity &entity = face.entity;
        const Float3 *p = face.p;

        Float3 w[3], expected[3], actual[3];
        for (int i = 0; i < 3; ++i)
            EntityPointToWorld(&entity.position, &entity.angles, &p[i], &w[i]);
        Plane plane;
        TrianglePlane(&w[0], &w[1], &w[2], &plane);
        Float3 n = {plane.a, plane.b, plane.c};
        Normalize(&n);
        for (int i = 0; i < 3; ++i)
            LightVertex(&w[i], &n, &expected[i]);

        LightFace(&entity, &p[0], &p[1], &p[2], &actual[0], &actual[1], &actual[2]);
        ASSERT_EQ(0, memcmp(expected, actual, sizeof expected)) << "trial " << trial;
    }
}

// ---- Vertices reached once for all their faces ------------------------------

// Faces lit from vertices that ReachLights has placed beforehand get exactly
// LightFace's colours, bit for bit, whatever the lights and angles: with no
// light, with lights out of reach, with a vertex at a light and on
// degenerate faces as much as on ordinary ones.
TEST_F(LightingTest, ReachedFaceColoursAreBitIdenticalToLightFace)
{
    const std::vector<std::vector<PointLight>> lightSets = {
        {},
        {SceneLight()},
        {SceneLight(), Light({250, -40, 90}, 0.3f, 0.9f, 0.1f, 700),
         Light({-100, 300, 20}, 0.8f, 0.8f, 1.5f, 150)},
    };
    std::mt19937 random(4321);
    for (size_t set = 0; set < lightSets.size(); ++set)
    {
        Submit(lightSets[set]);
        const int lightCount = CountLights();
        ASSERT_EQ((int)lightSets[set].size(), lightCount);
        for (int trial = 0; trial < 500; ++trial)
        {
            RandomFace face = MakeRandomFace(&random);
            Entity &entity = face.entity;
            Float3 *p = face.p;
            if (trial % 5 == 0)
                p[2] = p[trial % 2]; // degenerate
            if (trial % 7 == 0 && lightCount)
            {
                // The unturned entity carries this vertex exactly onto the
                // first light, at the origin.
                entity.angles = {0, 0, 0};
                p[1] = {-entity.position.x, -entity.position.y, -entity.position.z};
            }

            Float3 expected[3];
            LightFace(&entity, &p[0], &p[1], &p[2], &expected[0], &expected[1], &expected[2]);

            Mat34 toWorld;
            EntityToWorld(&entity, &toWorld);
            Float3 w[3];
            std::vector<LightReach> reach(3 * lightCount + 1);
            for (int i = 0; i < 3; ++i)
                ReachLights(&toWorld, &p[i], &w[i], &reach[i * lightCount]);
            Float3 actual[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
            LightReachedFace(&w[0], &w[1], &w[2], &reach[0], &reach[lightCount],
                             &reach[2 * lightCount], &actual[0], &actual[1], &actual[2]);
            ASSERT_EQ(0, memcmp(expected, actual, sizeof expected))
                << "lights " << lightCount << ", trial " << trial;
        }
        FreeLightList();
    }
}

} // namespace
