// World transforms of object hierarchies: the root matrix and scale rules,
// the override's pivot, the frame stamp, and hierarchies that loop.
#include "model/object_transform.h"

#include "model/frame_time.h"
#include "support/chunk_writer.h"
#include "support/model_release.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace
{

// ---- Helpers ----------------------------------------------------------------

// Objects made in memory; each point array is laid out as in a file image.
struct Hierarchy
{
    Model model = {};
    std::deque<std::vector<unsigned char>> arrays;
    std::deque<ModelObject> records;

    ModelObject *Add(ModelObject *parent, const std::vector<Float3> *points)
    {
        records.push_back(ModelObject{});
        ModelObject *object = &records.back();
        object->name = "object";
        object->parent = parent;
        if (points)
        {
            ChunkWriter w;
            w.U16((uint16_t)points->size());
            for (const Float3 &p : *points)
                w.F32(p.x).F32(p.y).F32(p.z);
            arrays.push_back(w.Bytes());
            object->points = arrays.back().data();
        }
        if (records.size() > 1)
            records[records.size() - 2].next = object;
        else
            model.objects = object;
        return object;
    }
    ModelObject *Mesh(ModelObject *parent, Float3 firstVertex = {0, 0, 0})
    {
        std::vector<Float3> points = {firstVertex, {9, 9, 9}};
        return Add(parent, &points);
    }
    ModelObject *WithoutPoints(ModelObject *parent)
    {
        return Add(parent, nullptr);
    }
};

void Override(ModelObject *object, const Mat34 &m)
{
    object->override = m;
    object->flags |= OBJECT_OVERRIDE;
}

Float3 Apply(const Mat34 &m, Float3 p)
{
    Float3 out;
    TransformPoint(&m, &p, &out);
    return out;
}

void ExpectMatrix(const Mat34 &got, const Mat34 &expected)
{
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(got.m[i], expected.m[i], 1e-5f) << "m" << i;
}

void ExpectPoint(Float3 got, Float3 expected)
{
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

// A quarter turn about +x, with a translation the pivot rule must cancel.
const Mat34 TURN_X = {{1, 0, 0, 0, 0, -1, 0, 1, 0, 5, -7, 11}};
const Mat34 IDENTITY_MOVED = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 3, 4, 5}};

class ObjectTransformTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        g_frameTime = 1000;
    }
    void TearDown() override
    {
        g_frameTime = 0;
    }
    Hierarchy h;
};

// ---- Root matrix and scale --------------------------------------------------

TEST_F(ObjectTransformTest, RootTakesTheScaledRootMatrixAndChildrenCopyIt)
{
    ModelObject *root = h.Mesh(nullptr);
    ModelObject *child = h.Mesh(root);
    ModelObject *grandchild = h.Mesh(child);
    UpdateObjectTransform(&h.model, grandchild, 10);
    const Mat34 expected = {{0, -10, 0, 10, 0, 0, 0, 0, 10, 0, 0, 0}};
    ExpectMatrix(root->world, expected);
    ExpectMatrix(child->world, expected);
    ExpectMatrix(grandchild->world, expected);
    EXPECT_EQ(root->frameStamp, 1000u);
}

TEST_F(ObjectTransformTest, ScaleAppliesOnlyAboveOneThousandth)
{
    const struct
    {
        float scale;
        float applied;
    } cases[] = {{0.001f, 1}, {0.0005f, 1}, {0, 1}, {-4, 1}, {0.0011f, 0.0011f}, {2.5f, 2.5f}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.scale);
        g_frameTime += 1;
        ModelObject *root = h.Mesh(nullptr);
        UpdateObjectTransform(&h.model, root, c.scale);
        const Mat34 expected = {{0, -c.applied, 0, c.applied, 0, 0, 0, 0, c.applied, 0, 0, 0}};
        ExpectMatrix(root->world, expected);
    }
}

// ---- The frame stamp --------------------------------------------------------

TEST_F(ObjectTransformTest, OneUpdatePerFrameTime)
{
    ModelObject *root = h.Mesh(nullptr);
    ModelObject *child = h.Mesh(root);
    UpdateObjectTransform(&h.model, child, 2);
    Mat34 first = child->world;

    // Same frame time: neither another scale nor a new override counts.
    Override(root, TURN_X);
    UpdateObjectTransform(&h.model, root, 7);
    UpdateObjectTransform(&h.model, child, 7);
    ExpectMatrix(root->world, first);
    ExpectMatrix(child->world, first);

    // A new frame time recomputes, parents first even when a child asks.
    g_frameTime = 1001;
    root->flags = 0;
    UpdateObjectTransform(&h.model, child, 7);
    EXPECT_EQ(root->frameStamp, 1001u);
    const Mat34 scaled = {{0, -7, 0, 7, 0, 0, 0, 0, 7, 0, 0, 0}};
    ExpectMatrix(child->world, scaled);
}

TEST_F(ObjectTransformTest, ObjectWithoutPointsIsNeverUpdated)
{
    ModelObject *empty = h.WithoutPoints(nullptr);
    ModelObject *child = h.Mesh(empty);
    UpdateObjectTransform(&h.model, child, 10);
    EXPECT_EQ(empty->frameStamp, 0u);
    ExpectMatrix(empty->world, Mat34{});
    ExpectMatrix(child->world, Mat34{}); // built on the parent's all-zero world
    EXPECT_EQ(child->frameStamp, 1000u);
}

// ---- Overrides turn about the first vertex ----------------------------------

TEST_F(ObjectTransformTest, OverrideWithParentTurnsAboutTheFirstVertex)
{
    const Float3 v = {1, 2, 3};
    ModelObject *root = h.Mesh(nullptr);
    ModelObject *arm = h.Mesh(root, v);
    ModelObject *hand = h.Mesh(arm);
    Override(arm, TURN_X);
    UpdateObjectTransform(&h.model, hand, 3);

    const Mat34 &p = root->world;
    // world(q) = P(V) + R (P(q) - P(V)), R the override's turn.
    const Float3 points[] = {v, {0, 0, 0}, {4, -1, 2}};
    for (const Float3 &q : points)
    {
        Float3 pv = Apply(p, v), pq = Apply(p, q), d;
        Subtract(&pq, &pv, &d);
        Mat34 turnOnly = TURN_X;
        turnOnly.m[9] = turnOnly.m[10] = turnOnly.m[11] = 0;
        Float3 turned = Apply(turnOnly, d), expected;
        expected = {pv.x + turned.x, pv.y + turned.y, pv.z + turned.z};
        ExpectPoint(Apply(arm->world, q), expected);
    }
    // The child follows the turned arm.
    ExpectMatrix(hand->world, arm->world);
}

TEST_F(ObjectTransformTest, OverrideWithoutTurnLeavesTheParentsWorld)
{
    ModelObject *root = h.Mesh(nullptr);
    ModelObject *arm = h.Mesh(root, {1, 2, 3});
    Override(arm, IDENTITY_MOVED);
    UpdateObjectTransform(&h.model, arm, 10);
    ExpectMatrix(arm->world, root->world);
}

TEST_F(ObjectTransformTest, RootOverrideKeepsTheFirstVertexUnscaled)
{
    const Float3 v = {1, 2, 3};
    ModelObject *root = h.Mesh(nullptr, v);
    Override(root, TURN_X);
    UpdateObjectTransform(&h.model, root, 10);
    // world(q) = RootMatrix(V) + s R (q - V)
    ExpectPoint(Apply(root->world, v), Apply(RootMatrix, v));
    ExpectPoint(Apply(root->world, {1, 3, 3}), Apply(RootMatrix, {1, 2, 13}));
}

// An object whose point array holds no vertex turns about its origin, and
// the update reads nothing past the array (it is the image's last bytes).
TEST_F(ObjectTransformTest, OverrideOnEmptyPointArrayTurnsAboutTheOrigin)
{
    TempFolder folder;
    ChunkWriter w;
    w.Mesh("Root", {{1, 1, 1}}, {});
    w.Open(C3DS_NAMED_OBJECT).Name("Arm").Open(C3DS_TRI_OBJECT).PointArray({}).Close().Close();
    w.Open(C3DS_KEYFRAMER).ObjectNode(1, "Root", NO_PARENT_NODE, {0, 0, 0});
    w.ObjectNode(2, "Arm", 1, {0, 0, 0}).Close();
    // The last object's empty point array ends the file.
    w.Open(C3DS_NAMED_OBJECT).Name("Last").Open(C3DS_TRI_OBJECT).PointArray({}).Close().Close();
    ASSERT_TRUE(w.Save(folder.File("m.3ds")));
    Model model = {};
    ASSERT_EQ(LoadModel(folder.File("m.3ds").c_str(), &model), 1);
    ModelObject *last = FindObject("Last", &model);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->points + 2, model.image + w.Bytes().size());

    Override(last, TURN_X);
    UpdateObjectTransform(&model, last, 4);
    ExpectPoint(Apply(last->world, {0, 0, 0}), {0, 0, 0});
    ExpectPoint(Apply(last->world, {0, 1, 0}), Apply(RootMatrix, {0, 0, 4}));

    ModelObject *arm = FindObject("Arm", &model);
    ASSERT_NE(arm, nullptr);
    ASSERT_NE(arm->parent, nullptr);
    Override(arm, TURN_X);
    UpdateObjectTransform(&model, arm, 4);
    ExpectPoint(Apply(arm->world, {0, 0, 0}), Apply(arm->parent->world, {0, 0, 0}));
    ReleaseModel(&model);
}

// ---- Hierarchies that loop --------------------------------------------------

TEST_F(ObjectTransformTest, ParentLoopsEndAndAreStamped)
{
    ModelObject *self = h.Mesh(nullptr);
    self->parent = self;
    Override(self, TURN_X);

    ModelObject *a = h.Mesh(nullptr);
    ModelObject *b = h.Mesh(a);
    ModelObject *c = h.Mesh(b);
    a->parent = c;
    ModelObject *child = h.Mesh(b);

    UpdateObjectTransform(&h.model, self, 10);
    UpdateObjectTransform(&h.model, child, 10);
    for (const ModelObject *o : {self, a, b, c, child})
        EXPECT_EQ(o->frameStamp, 1000u);
    // Inside a loop each object takes its parent's world as it stands.
    ExpectMatrix(child->world, b->world);

    g_frameTime = 1001;
    UpdateObjectTransform(&h.model, a, 10);
    EXPECT_EQ(c->frameStamp, 1001u);
}

// A hostile file can chain every node under the one before it. The update
// must not run out of stack however deep the chain, and a figure of ordinary
// depth still gets every level.
TEST_F(ObjectTransformTest, DeepChainsDoNotExhaustTheStack)
{
    ModelObject *root = h.Mesh(nullptr);
    ModelObject *deepest = root;
    for (int i = 0; i < 60000; ++i)
        deepest = h.Mesh(deepest);
    UpdateObjectTransform(&h.model, deepest, 10);
    EXPECT_EQ(deepest->frameStamp, 1000u);

    ModelObject *level = root;
    for (int i = 0; i < 100; ++i)
        level = level->next;
    g_frameTime = 1001;
    UpdateObjectTransform(&h.model, level, 10);
    EXPECT_EQ(root->frameStamp, 1001u);
    ExpectMatrix(level->world, root->world);
}

} // namespace
