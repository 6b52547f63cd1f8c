// The shipped model as the toy sees it: loaded by the program's own reader,
// posed by its own scene script and transforms, lit by its own lighting.
#include "model/frame_time.h"
#include "model/model.h"
#include "model/object_transform.h"
#include "render/entity_list.h"
#include "render/lighting.h"
#include "scene/scene.h"
#include "shipped_mesh.h"
#include "support/model_release.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <map>
#include <math.h>
#include <stdlib.h>
#include <string.h>

// ---- Fixture ----------------------------------------------------------------

namespace
{

// Frame times at which the arms stand at their extremes: sin(t / 1000) is
// +1 and -1 to within 1e-7, so the swing is +50 and -50 degrees.
const uint32_t ARMS_FORWARD_TIME = 1571;
const uint32_t ARMS_BACK_TIME = 4712;
// Frame time 0 would match the objects' initial stamps and pose nothing.
const uint32_t REST_TIME = 1;
// The toy draws the file ten times its size; the window leaves the figure a
// sphere of 10 file units about its origin.
const float FIT_RADIUS = 10.0f;
const float TOY_SCALE = 10.0f;

class NimbolModelTest : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        loaded = LoadModel("nimbol.3ds", &g_model);
    }

    static void TearDownTestSuite()
    {
        ReleaseModel(&g_model);
    }

    void SetUp() override
    {
        ASSERT_EQ(1, loaded) << "nimbol.3ds is not beside the test";
        ASSERT_NE(nullptr, g_model.objects);
    }

    void TearDown() override
    {
        DrainEntities();
        FreeLightList();
    }

    static void DrainEntities()
    {
        while (g_entityList)
        {
            Entity *next = g_entityList->next;
            free(g_entityList);
            g_entityList = next;
        }
    }

    // Runs the toy's scene script at frame time t and brings every object's
    // world transform up to date, as drawing would. Returns the entity the
    // script submitted; its light stays in the light list.
    static Entity PoseSceneAt(uint32_t t)
    {
        DrainEntities();
        FreeLightList();
        UpdateSceneAt(t);
        Entity entity = *g_entityList;
        DrainEntities();
        for (ModelObject *o = g_model.objects; o; o = o->next)
            UpdateObjectTransform(&g_model, o, entity.scale);
        return entity;
    }

    static ModelObject *Object(const char *name)
    {
        ModelObject *object = FindObject(name, &g_model);
        EXPECT_NE(nullptr, object) << name;
        return object;
    }

    static int loaded;
};

int NimbolModelTest::loaded = 0;

Float3 Minus(Float3 a, Float3 b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float LengthOf(Float3 v)
{
    return sqrtf(Dot(&v, &v));
}

Float3 WorldPoint(const ModelObject *object, const Float3 &p)
{
    Float3 w;
    TransformPoint(&object->world, &p, &w);
    return w;
}

std::vector<Float3> WorldPoints(const ModelObject *object)
{
    std::vector<Float3> points;
    for (const Float3 &p : ObjectPoints(object))
        points.push_back(WorldPoint(object, p));
    return points;
}

Float3 Centroid(const std::vector<Float3> &points)
{
    Float3 sum = {0.0f, 0.0f, 0.0f};
    for (const Float3 &p : points)
        sum = {sum.x + p.x, sum.y + p.y, sum.z + p.z};
    float n = (float)points.size();
    return {sum.x / n, sum.y / n, sum.z / n};
}

// Where the lighting puts a posed point: the entity's turn and position on
// top of the object's world transform.
Float3 LightingPoint(const Entity &entity, const Float3 &world)
{
    Float3 out;
    EntityPointToWorld(&entity.position, &entity.angles, &world, &out);
    return out;
}

} // namespace

// ---- What the scene looks for -----------------------------------------------

TEST_F(NimbolModelTest, EveryPartIsAMeshWithTextureCoordinatesForEachPoint)
{
    const char *names[] = {
        "Body",       "Head",   "L Eye",      "R Eye",      "Mouth",  "Antenna", "L Arm_Uppr",
        "L Arm_Lowr", "L Hand", "R Arm_Uppr", "R Arm_Lowr", "R Hand", "L Leg",   "L Foot",
        "R Leg",      "R Foot", "ground",     "ball",       "ball01", "ball02",  "bench"};
    for (const char *name : names)
    {
        SCOPED_TRACE(name);
        ModelObject *object = Object(name);
        ASSERT_NE(nullptr, object);
        ASSERT_NE(nullptr, object->points);
        ASSERT_NE(nullptr, object->faces);
        EXPECT_GT(ObjectFaces(object).size(), 0u);
        EXPECT_EQ(ObjectPoints(object).size(), TexCoordCount(object));
    }
}

TEST_F(NimbolModelTest, EveryFaceIndexIsBelowItsObjectsPointCount)
{
    int meshes = 0;
    for (ModelObject *o = g_model.objects; o; o = o->next)
    {
        if (!o->faces)
            continue;
        ++meshes;
        ASSERT_NE(nullptr, o->points) << o->name;
        size_t count = ObjectPoints(o).size();
        for (const FaceIndices &f : ObjectFaces(o))
            for (uint16_t index : f)
                ASSERT_LT(index, count) << o->name;
    }
    EXPECT_EQ(21, meshes);
}

TEST_F(NimbolModelTest, FigureStaysWithinItsTriangleBudget)
{
    size_t faces = 0;
    for (ModelObject *o : FigureObjects(&g_model))
        faces += ObjectFaces(o).size();
    EXPECT_GE(faces, 2000u);
    EXPECT_LE(faces, 6000u);
}

// ---- Hierarchy --------------------------------------------------------------

// The reader gives the first keyframer node no pivot reference, and the
// scene swings only arms that have one.
TEST_F(NimbolModelTest, ArmsHaveAPivotReferenceAndHangFromTheBody)
{
    ModelObject *body = Object("Body");
    ASSERT_NE(nullptr, body);
    EXPECT_EQ(nullptr, body->parent);
    for (const char *name : {"L Arm_Uppr", "R Arm_Uppr"})
    {
        SCOPED_TRACE(name);
        ModelObject *arm = Object(name);
        ASSERT_NE(nullptr, arm);
        EXPECT_NE(nullptr, arm->pivot);
        EXPECT_EQ(body, arm->parent);
    }
}

TEST_F(NimbolModelTest, PartsHangFromTheirParents)
{
    struct Link
    {
        const char *child;
        const char *parent; // nullptr: a root
    };
    const Link links[] = {
        {"Body", nullptr},
        {"Head", "Body"},
        {"L Eye", "Head"},
        {"R Eye", "Head"},
        {"Mouth", "Head"},
        {"Antenna", "Head"},
        {"L Arm_Lowr", "L Arm_Uppr"},
        {"L Hand", "L Arm_Lowr"},
        {"R Arm_Lowr", "R Arm_Uppr"},
        {"R Hand", "R Arm_Lowr"},
        {"L Leg", "Body"},
        {"L Foot", "L Leg"},
        {"R Leg", "Body"},
        {"R Foot", "R Leg"},
        {"ground", nullptr},
        {"ball", nullptr},
        {"ball01", nullptr},
        {"ball02", nullptr},
        {"bench", nullptr},
    };
    for (const Link &link : links)
    {
        SCOPED_TRACE(link.child);
        ModelObject *child = Object(link.child);
        ASSERT_NE(nullptr, child);
        ModelObject *parent = link.parent ? Object(link.parent) : nullptr;
        EXPECT_EQ(parent, child->parent);
    }
}

// ---- Surfaces ---------------------------------------------------------------

// A closed surface wound one way throughout has every edge once in each
// direction; its pieces enclose a positive volume only when that way is
// counter-clockwise seen from outside.
TEST_F(NimbolModelTest, EveryPartIsClosedAndWoundOutward)
{
    for (ModelObject *o = g_model.objects; o; o = o->next)
    {
        if (!o->faces)
            continue;
        SCOPED_TRACE(o->name);
        std::vector<Float3> points = ObjectPoints(o);
        std::vector<FaceIndices> welded = WeldedFaces(points, ObjectFaces(o));
        std::map<std::pair<int, int>, int> edges;
        for (const FaceIndices &f : welded)
            for (int k = 0; k < 3; ++k)
                ++edges[{f[k], f[(k + 1) % 3]}];
        for (const auto &edge : edges)
        {
            ASSERT_EQ(1, edge.second) << "edge used twice the same way";
            auto back = edges.find({edge.first.second, edge.first.first});
            ASSERT_TRUE(back != edges.end()) << "open edge";
        }

        std::vector<Float3> weldedPoints(points.size());
        std::vector<FaceIndices> faces = ObjectFaces(o);
        for (size_t i = 0; i < faces.size(); ++i)
            for (int k = 0; k < 3; ++k)
                weldedPoints[welded[i][k]] = points[faces[i][k]];
        for (const std::vector<size_t> &piece : ConnectedPieces(welded))
        {
            double volume = 0.0;
            for (size_t i : piece)
            {
                const Float3 &a = weldedPoints[welded[i][0]];
                const Float3 &b = weldedPoints[welded[i][1]];
                const Float3 &c = weldedPoints[welded[i][2]];
                volume += (double)a.x * (b.y * c.z - b.z * c.y) -
                          (double)a.y * (b.x * c.z - b.z * c.x) +
                          (double)a.z * (b.x * c.y - b.y * c.x);
            }
            EXPECT_GT(volume, 0.0);
        }
    }
}

// The rounded parts are convex pieces: there every face must also look away
// from the centre of its piece.
TEST_F(NimbolModelTest, FacesOfRoundPartsLookAwayFromTheirCentres)
{
    const char *round[] = {"Body",   "Head",       "Antenna",    "L Arm_Uppr", "L Arm_Lowr",
                           "L Hand", "R Arm_Uppr", "R Arm_Lowr", "R Hand",     "L Leg",
                           "L Foot", "R Leg",      "R Foot",     "ground",     "ball",
                           "ball01", "ball02",     "bench"};
    for (const char *name : round)
    {
        SCOPED_TRACE(name);
        ModelObject *o = Object(name);
        ASSERT_NE(nullptr, o);
        std::vector<Float3> points = ObjectPoints(o);
        std::vector<FaceIndices> faces = ObjectFaces(o);
        for (const std::vector<size_t> &piece : ConnectedPieces(WeldedFaces(points, faces)))
        {
            std::vector<Float3> used;
            for (size_t i : piece)
                for (uint16_t k : faces[i])
                    used.push_back(points[k]);
            Float3 centre = Centroid(used);
            for (size_t i : piece)
            {
                Plane plane;
                TrianglePlane(&points[faces[i][0]], &points[faces[i][1]], &points[faces[i][2]],
                              &plane);
                Float3 normal = {plane.a, plane.b, plane.c};
                Float3 mid =
                    Centroid({points[faces[i][0]], points[faces[i][1]], points[faces[i][2]]});
                Float3 out = Minus(mid, centre);
                ASSERT_GT(Dot(&normal, &out), 0.0f) << "face " << i;
            }
        }
    }
}

// ---- The arm swing ----------------------------------------------------------

// The toy turns each upper arm about its first vertex: that point is the
// shoulder, where arm and body overlap.
TEST_F(NimbolModelTest, UpperArmsFirstVertexIsAShoulderInsideArmAndBody)
{
    ModelObject *body = Object("Body");
    ASSERT_NE(nullptr, body);
    for (const char *name : {"L Arm_Uppr", "R Arm_Uppr"})
    {
        SCOPED_TRACE(name);
        ModelObject *arm = Object(name);
        ASSERT_NE(nullptr, arm);
        Float3 shoulder = ObjectPoints(arm)[0];
        EXPECT_TRUE(PointInside(MakeSolid(ObjectPoints(body), ObjectFaces(body)), shoulder));
        EXPECT_TRUE(PointInside(MakeSolid(ObjectPoints(arm), ObjectFaces(arm)), shoulder));
    }
}

// The window keeps the figure whole only while every point stays within the
// sphere, whatever the arms' angle (the tumble turns about the origin).
TEST_F(NimbolModelTest, FigureStaysInsideItsSphereThroughTheWholeSwing)
{
    std::vector<uint32_t> times = {ARMS_FORWARD_TIME, ARMS_BACK_TIME};
    for (uint32_t t = 10; t < 6300; t += 50)
        times.push_back(t);
    float farthest = 0.0f;
    for (uint32_t t : times)
    {
        PoseSceneAt(t);
        for (ModelObject *o : FigureObjects(&g_model))
            for (const Float3 &w : WorldPoints(o))
            {
                float r = LengthOf(w) / TOY_SCALE;
                farthest = r > farthest ? r : farthest;
                ASSERT_LE(r, FIT_RADIUS) << o->name << " at t=" << t;
            }
    }
    // The figure uses the room it has: it is not a speck in the window.
    EXPECT_GT(farthest, 0.8f * FIT_RADIUS);
}

TEST_F(NimbolModelTest, ArmsSwingAHundredDegreesForwardAndBackAboutFixedShoulders)
{
    struct ArmPose
    {
        Float3 shoulder, hand;
    };
    auto pose = [&](uint32_t t, const char *arm, const char *hand)
    {
        PoseSceneAt(t);
        ModelObject *upper = Object(arm);
        return ArmPose{WorldPoint(upper, ObjectPoints(upper)[0]),
                       Centroid(WorldPoints(Object(hand)))};
    };
    for (int side = 0; side < 2; ++side)
    {
        const char *arm = side == 0 ? "L Arm_Uppr" : "R Arm_Uppr";
        const char *hand = side == 0 ? "L Hand" : "R Hand";
        SCOPED_TRACE(arm);
        ArmPose rest = pose(REST_TIME, arm, hand);
        ArmPose forward = pose(ARMS_FORWARD_TIME, arm, hand);
        ArmPose back = pose(ARMS_BACK_TIME, arm, hand);

        EXPECT_LT(LengthOf(Minus(forward.shoulder, rest.shoulder)), 1e-3f);
        EXPECT_LT(LengthOf(Minus(back.shoulder, rest.shoulder)), 1e-3f);
        // The turn is about world y, along which the arms also splay: the
        // angle is measured in the plane the hands sweep.
        Float3 a = Minus(forward.hand, forward.shoulder);
        Float3 b = Minus(back.hand, back.shoulder);
        a.y = 0.0f;
        b.y = 0.0f;
        float degrees = acosf(Dot(&a, &b) / (LengthOf(a) * LengthOf(b))) * 180.0f / 3.1415927f;
        EXPECT_NEAR(100.0f, degrees, 0.5f);
        // Forward and back, not out to the side: the swing keeps each hand's
        // sideways place (world y, across the viewer's line of sight).
        EXPECT_NEAR(rest.hand.y, forward.hand.y, 1e-2f);
        EXPECT_NEAR(rest.hand.y, back.hand.y, 1e-2f);
        // Forward is towards the viewer, who stands on world -x.
        EXPECT_LT(forward.hand.x, rest.hand.x);
        EXPECT_GT(back.hand.x, rest.hand.x);
    }
}

// The upper arm starts inside the body at the shoulder; from the elbow on,
// nothing of an arm may pass through the body at any angle.
TEST_F(NimbolModelTest, LowerArmsAndHandsStayOutOfTheBodyThroughTheSwing)
{
    for (uint32_t t : {REST_TIME, ARMS_FORWARD_TIME, ARMS_BACK_TIME, 524u, 1047u, 3665u, 4189u})
    {
        PoseSceneAt(t);
        ModelObject *body = Object("Body");
        SolidMesh solidBody = MakeSolid(WorldPoints(body), ObjectFaces(body));
        for (const char *name : {"L Arm_Lowr", "L Hand", "R Arm_Lowr", "R Hand"})
            for (const Float3 &w : WorldPoints(Object(name)))
                ASSERT_FALSE(PointInside(solidBody, w)) << name << " t=" << t;
    }
}

// ---- Facing the viewer at rest ----------------------------------------------

// At rest the viewer (the camera, at the origin, looking along +x with z up)
// sees the face: eyes nearer than the head's middle, the character's left
// arm on the viewer's right.
TEST_F(NimbolModelTest, AtRestTheFigureFacesTheViewer)
{
    Entity entity = PoseSceneAt(REST_TIME);
    auto centre = [&](const char *name)
    {
        std::vector<Float3> lit;
        for (const Float3 &w : WorldPoints(Object(name)))
            lit.push_back(LightingPoint(entity, w));
        return Centroid(lit);
    };
    Float3 head = centre("Head");
    for (const char *eye : {"L Eye", "R Eye", "Mouth"})
    {
        Float3 c = centre(eye);
        EXPECT_LT(LengthOf(c), LengthOf(head) - 20.0f) << eye;
    }
    const Float3 viewerRight = {0.0f, -1.0f, 0.0f}; // +x forward cross z up
    Float3 left = Minus(centre("L Arm_Uppr"), head);
    Float3 right = Minus(centre("R Arm_Uppr"), head);
    EXPECT_GT(Dot(&left, &viewerRight), 10.0f);
    EXPECT_LT(Dot(&right, &viewerRight), -10.0f);
    Float3 antenna = Minus(centre("Antenna"), centre("Body"));
    EXPECT_GT(antenna.z, 50.0f) << "upright";
}

// What each face's three vertices get from the toy's light at the viewer.
static float MeanRed(const Entity &entity, const ModelObject *object,
                     const std::vector<size_t> &faceIndices)
{
    std::vector<Float3> points = WorldPoints(object);
    std::vector<FaceIndices> faces = ObjectFaces(object);
    float sum = 0.0f;
    for (size_t i : faceIndices)
    {
        Float3 c[3];
        LightFace(&entity, &points[faces[i][0]], &points[faces[i][1]], &points[faces[i][2]], &c[0],
                  &c[1], &c[2]);
        sum += c[0].x + c[1].x + c[2].x;
    }
    return sum / (3.0f * (float)faceIndices.size());
}

// The light sits at the viewer: the side of each part nearest to it is lit
// (outward winding there) and the far side is black.
TEST_F(NimbolModelTest, TheLightAtTheViewerLightsTheNearSideOfEveryPart)
{
    Entity entity = PoseSceneAt(REST_TIME);
    ASSERT_NE(nullptr, g_lightList);
    for (ModelObject *o : FigureObjects(&g_model))
    {
        SCOPED_TRACE(o->name);
        std::vector<Float3> points = WorldPoints(o);
        std::vector<FaceIndices> faces = ObjectFaces(o);
        size_t nearest = 0, farthest = 0;
        float nearDistance = 1e30f, farDistance = 0.0f;
        for (size_t i = 0; i < faces.size(); ++i)
        {
            Float3 mid = LightingPoint(
                entity, Centroid({points[faces[i][0]], points[faces[i][1]], points[faces[i][2]]}));
            float d = LengthOf(Minus(mid, g_lightList->position));
            if (d < nearDistance)
                nearDistance = d, nearest = i;
            if (d > farDistance)
                farDistance = d, farthest = i;
        }
        EXPECT_GT(MeanRed(entity, o, {nearest}), 0.5f);
        EXPECT_EQ(0.0f, MeanRed(entity, o, {farthest}));
    }
}

// The faces of one material, from the face array's material groups.
static std::vector<size_t> MaterialFaces(const ModelObject *object, const char *material)
{
    std::vector<size_t> members;
    uint32_t arrayLength = ReadU32(object->faces - 4); // the chunk's own header
    const unsigned char *end = object->faces - 6 + arrayLength;
    const unsigned char *at = object->faces + 2 + 8 * ReadU16(object->faces);
    while (at + 6 <= end)
    {
        uint16_t id = ReadU16(at);
        uint32_t length = ReadU32(at + 2);
        if (id == 0x4130 && strcmp((const char *)at + 6, material) == 0)
        {
            const unsigned char *list = at + 6 + strlen(material) + 1;
            for (unsigned k = 0; k < ReadU16(list); ++k)
                members.push_back(ReadU16(list + 2 + 2 * k));
        }
        at += length;
    }
    return members;
}

// Colour cannot tell pupil from eye white in the toy (every vertex takes the
// light's colour): the pupil's grooves must stay dark by their shape.
TEST_F(NimbolModelTest, PupilsLookDarkerThanTheEyeWhitesAtRest)
{
    Entity entity = PoseSceneAt(REST_TIME);
    for (const char *name : {"L Eye", "R Eye"})
    {
        SCOPED_TRACE(name);
        ModelObject *eye = Object(name);
        ASSERT_NE(nullptr, eye);
        std::vector<size_t> pupil = MaterialFaces(eye, "Pupil");
        ASSERT_FALSE(pupil.empty());
        // Against the white where it faces the viewer squarely.
        float brightestWhite = 0.0f;
        for (size_t i : MaterialFaces(eye, "Eye White"))
            brightestWhite = std::max(brightestWhite, MeanRed(entity, eye, {i}));
        EXPECT_LT(MeanRed(entity, eye, pupil), 0.5f * brightestWhite);
    }
}
