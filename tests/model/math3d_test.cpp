// The vector and matrix operations against worked values and the identities
// that the transforms, drawing and lighting rely on.
#include "model/math3d.h"

#include <gtest/gtest.h>

#include <math.h>
#include <vector>

namespace
{

// Checks the vector, angle-basis, matrix and plane functions in two ways. A table pairs small
// computations with results worked out by hand, and one test runs every row and compares the
// floats one by one. The remaining tests check rules instead: the sign of zeros, how a basis is
// built from its three turns, what a composed matrix does to points, and which points a plane
// holds. Small wrappers turn the pointer-based calls into expressions that return values, so that
// calls can be nested and results flattened into float lists.
const float EPS = 1e-6f;

std::vector<float> Values(const Float3 &v)
{
    return {v.x, v.y, v.z};
}

// The order is forward, left, up, so the nine expected numbers of a basis row read as three
// vectors.
std::vector<float> Values(const AxisBasis &b)
{
    return {b.forward.x, b.forward.y, b.forward.z, b.left.x, b.left.y,
            b.left.z,    b.up.x,      b.up.y,      b.up.z};
}

// Angles are in degrees and travel in a Float3 as x = pitch, y = yaw, z = roll.
AxisBasis BasisOf(float pitch, float yaw, float roll)
{
    Float3 angles = {pitch, yaw, roll};
    AxisBasis basis;
    AnglesToAxisBasis(&angles, &basis);
    return basis;
}

// The basis vectors as the columns of a rotation.
Mat34 BasisMatrix(const AxisBasis &b)
{
    // Written row by row, so each vector runs down a column and a point (x, y, z) maps to
    // x*forward + y*left + z*up. The last three entries are the translation, zero here.
    return {{b.forward.x, b.left.x, b.up.x, b.forward.y, b.left.y, b.up.y, b.forward.z, b.left.z,
             b.up.z, 0, 0, 0}};
}

Float3 Apply(const Mat34 &m, Float3 p)
{
    Float3 out;
    TransformPoint(&m, &p, &out);
    return out;
}

// The result applies `first` to a point and then `second`, so nested calls read in the order the
// turns happen.
Mat34 Compose(const Mat34 &first, const Mat34 &second)
{
    Mat34 out;
    ComposeMat34(&first, &second, &out);
    return out;
}

const Mat34 TRANSLATE_X = {{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0}};
// Sends +x to +y. With TRANSLATE_X it shows the order of composition: the origin moved to (1,0,0)
// and then turned lands on (0,1,0), while turned first it stays put and ends at (1,0,0).
const Mat34 QUARTER_TURN_Z = {{0, -1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}};
const Float3 ORIGIN = {0, 0, 0};

struct WorkedValue
{
    const char *what;
    // A plain function pointer, so the lambdas in the table must capture nothing.
    std::vector<float> (*compute)();
    std::vector<float> expected;
};

// Cosine and sine of 30 degrees.
const float C30 = 0.8660254f, S30 = 0.5f;

const WorkedValue WORKED_VALUES[] = {
    {"Normalize (3,4,0): length, then the unit vector",
     []
     {
         Float3 v = {3, 4, 0};
         float length = Normalize(&v);
         return std::vector<float>{length, v.x, v.y, v.z};
     },
     {5, 0.6f, 0.8f, 0}},
    {"Normalize (0,0,0) returns 0 and leaves it",
     []
     {
         // Dividing by the zero length would give NaN, which fails every EXPECT_NEAR.
         Float3 v = {0, 0, 0};
         float length = Normalize(&v);
         return std::vector<float>{length, v.x, v.y, v.z};
     },
     {0, 0, 0, 0}},
    {"Subtract into its own first operand",
     []
     {
         Float3 a = {5, 7, 9}, b = {1, 2, 3};
         // The output is also an input here, so the row fails if a component is overwritten before
         // it has been read.
         Subtract(&a, &b, &a);
         return Values(a);
     },
     {4, 5, 6}},
    {"Copy takes the source first",
     []
     {
         Float3 src = {1, 2, 3}, dst = {9, 9, 9};
         Copy(&src, &dst);
         return Values(dst);
     },
     {1, 2, 3}},
    {"Scale",
     []
     {
         Float3 v = {1, -2, 3};
         Scale(&v, 2.5f);
         return Values(v);
     },
     {2.5f, -5, 7.5f}},
    {"Dot",
     []
     {
         Float3 a = {1, 2, 3}, b = {4, -5, 6};
         return std::vector<float>{Dot(&a, &b)};
     },
     {12}},
    {"angles (0,0,0): identity basis",
     [] { return Values(BasisOf(0, 0, 0)); },
     {1, 0, 0, 0, 1, 0, 0, 0, 1}},
    {"pitch 90: forward down, up along +x",
     [] { return Values(BasisOf(90, 0, 0)); },
     {0, 0, -1, 0, 1, 0, 1, 0, 0}},
    {"yaw 90: forward +y, left -x",
     [] { return Values(BasisOf(0, 90, 0)); },
     {0, 1, 0, -1, 0, 0, 0, 0, 1}},
    {"roll 90: left up, up along -y",
     [] { return Values(BasisOf(0, 0, 90)); },
     {1, 0, 0, 0, 0, 1, 0, -1, 0}},
    {"pitch 30: basis matrix is a turn about +y",
     []
     {
         Mat34 m = BasisMatrix(BasisOf(30, 0, 0));
         // Only the nine rotation entries are taken; the translation is left out.
         return std::vector<float>(m.m, m.m + 9);
     },
     {C30, 0, S30, 0, 1, 0, -S30, 0, C30}},
    {"AnglesToBasis with only up asked for",
     []
     {
         Float3 angles = {30, 0, 0}, up;
         AnglesToBasis(&angles, nullptr, nullptr, &up);
         return Values(up);
     },
     {S30, 0, C30}},
    {"AnglesToBasis gives right, the opposite of left",
     []
     {
         Float3 angles = {0, 90, 0}, right;
         AnglesToBasis(&angles, nullptr, &right, nullptr);
         return Values(right);
     },
     {1, 0, 0}},
    {"TransformPoint: rows m0-m8, translation m9-m11",
     []
     {
         Mat34 m = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
         // The first row gives 1*1 + 2*2 + 3*3 = 14, plus m9 = 10, which makes 24.
         return Values(Apply(m, {1, 2, 3}));
     },
     {24, 43, 62}},
    {"ComposeMat34: translate first, then turn",
     [] { return Values(Apply(Compose(TRANSLATE_X, QUARTER_TURN_Z), ORIGIN)); },
     {0, 1, 0}},
    {"ComposeMat34: turn first, then translate",
     [] { return Values(Apply(Compose(QUARTER_TURN_Z, TRANSLATE_X), ORIGIN)); },
     {1, 0, 0}},
    {"TrianglePlane, counter-clockwise seen from +z",
     []
     {
         Float3 p0 = {0, 0, 1}, p1 = {1, 0, 1}, p2 = {0, 1, 1};
         Plane plane;
         // The edges from p0 are (1,0,0) and (0,1,0), their cross product is (0,0,1), and d = -1
         // puts the plane at z = 1.
         TrianglePlane(&p0, &p1, &p2, &plane);
         return std::vector<float>{plane.a, plane.b, plane.c, plane.d};
     },
     {0, 0, 1, -1}},
    {"TrianglePlane, the same points clockwise",
     []
     {
         Float3 p0 = {0, 0, 1}, p1 = {1, 0, 1}, p2 = {0, 1, 1};
         Plane plane;
         // Swapping the last two corners negates the normal and d together: the same plane, facing
         // the other way.
         TrianglePlane(&p0, &p2, &p1, &plane);
         return std::vector<float>{plane.a, plane.b, plane.c, plane.d};
     },
     {0, 0, -1, 1}},
    {"TrianglePlane of collinear points is all zero",
     []
     {
         // The edges (1,1,1) and (3,3,3) are parallel, so their cross product vanishes.
         Float3 p0 = {1, 1, 1}, p1 = {2, 2, 2}, p2 = {4, 4, 4};
         Plane plane;
         TrianglePlane(&p0, &p1, &p2, &plane);
         return std::vector<float>{plane.a, plane.b, plane.c, plane.d};
     },
     {0, 0, 0, 0}},
    {"EntityPointToWorld without angles adds the position",
     []
     {
         Float3 position = {1, 2, 3}, angles = {0, 0, 0}, point = {4, 5, 6}, out;
         EntityPointToWorld(&position, &angles, &point, &out);
         return Values(out);
     },
     {5, 7, 9}},
    {"EntityPointToWorld at yaw 90 turns +x into +y",
     []
     {
         Float3 position = {0, 0, 0}, angles = {0, 90, 0}, point = {1, 0, 0}, out;
         EntityPointToWorld(&position, &angles, &point, &out);
         return Values(out);
     },
     {0, 1, 0}},
    {"EntityPointToWorld: position + x*forward + y*left + z*up",
     []
     {
         // At yaw 90 forward is (0,1,0) and left is (-1,0,0), so x = 1 - 2 = -1, y = 2 + 1 = 3 and
         // z = 3 + 3 = 6.
         Float3 position = {1, 2, 3}, angles = {0, 90, 0}, point = {1, 2, 3}, out;
         EntityPointToWorld(&position, &angles, &point, &out);
         return Values(out);
     },
     {-1, 3, 6}},
};

TEST(Math3dTest, WorkedValues)
{
    for (const WorkedValue &c : WORKED_VALUES)
    {
        SCOPED_TRACE(c.what);
        std::vector<float> got = c.compute();
        // An assertion rather than an expectation, because the loop below indexes both lists by
        // the size of one.
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.expected[i], EPS) << "value " << i;
    }
}

TEST(Math3dTest, IdentityBasisHasNoNegativeZero)
{
    AxisBasis basis = BasisOf(0, 0, 0);
    // Negative zero compares equal to zero, so the table's identity row cannot tell them apart;
    // only the sign bit does.
    EXPECT_FALSE(signbit(basis.left.x));
    EXPECT_FALSE(signbit(basis.left.z));
}

// For any angles the basis is orthonormal and right-handed, and it is the
// turn by roll about x, then pitch about y, then yaw about z.
TEST(Math3dTest, BasisIsRollThenPitchThenYaw)
{
    const Float3 angleSets[] = {{30, 45, 60}, {-75, 200, 10}, {123, -33, 271}};
    for (const Float3 &a : angleSets)
    {
        SCOPED_TRACE(testing::Message() << a.x << " " << a.y << " " << a.z);
        AxisBasis b = BasisOf(a.x, a.y, a.z);
        // Forward x left must equal up, which makes the basis right-handed. Once forward and left
        // are shown to be unit length and perpendicular, up needs no length check of its own.
        Float3 cross = {b.forward.y * b.left.z - b.forward.z * b.left.y,
                        b.forward.z * b.left.x - b.forward.x * b.left.z,
                        b.forward.x * b.left.y - b.forward.y * b.left.x};
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Values(cross)[i], Values(b.up)[i], 1e-5f);
        EXPECT_NEAR(Dot(&b.forward, &b.forward), 1, 1e-5f);
        EXPECT_NEAR(Dot(&b.left, &b.left), 1, 1e-5f);
        EXPECT_NEAR(Dot(&b.forward, &b.left), 0, 1e-5f);

        Mat34 chained =
            Compose(Compose(BasisMatrix(BasisOf(0, 0, a.z)), BasisMatrix(BasisOf(a.x, 0, 0))),
                    BasisMatrix(BasisOf(0, a.y, 0)));
        Mat34 direct = BasisMatrix(b);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(chained.m[i], direct.m[i], 1e-5f) << "m" << i;
    }
}

TEST(Math3dTest, ComposedMatrixActsAsFirstThenSecond)
{
    // Neither matrix is a pure rotation and both translate, so swapped order or mixed-up rows and
    // columns would show. The origin, for example, goes to (7,-3,2) and then to (7,-10,8.75).
    const Mat34 first = {{0.5f, -1, 2, 3, 0.25f, -2, 1, 4, -0.5f, 7, -3, 2}};
    const Mat34 second = {{2, 1, 0, -1, 3, 0.5f, 0, -2, 1, -4, 5, 0.75f}};
    const Float3 points[] = {{0, 0, 0}, {1, 2, 3}, {-4, 0.5f, 9}};
    Mat34 both = Compose(first, second);
    for (const Float3 &p : points)
    {
        Float3 once = Apply(both, p);
        Float3 twice = Apply(second, Apply(first, p));
        EXPECT_NEAR(once.x, twice.x, 1e-4f);
        EXPECT_NEAR(once.y, twice.y, 1e-4f);
        EXPECT_NEAR(once.z, twice.z, 1e-4f);
    }
}

// The plane of any triangle holds its three corners, and its normal is
// (p1 - p0) x (p2 - p0), twice the area long.
TEST(Math3dTest, TrianglePlaneHoldsItsCorners)
{
    Float3 p[3] = {{1, 2, 3}, {4, 0, -1}, {-2, 5, 2}};
    Plane plane;
    TrianglePlane(&p[0], &p[1], &p[2], &plane);
    Float3 e1, e2;
    Subtract(&p[1], &p[0], &e1);
    Subtract(&p[2], &p[0], &e2);
    // The edges are (3,-2,-4) and (-3,3,-1), giving the normal (14,15,3). Comparing it
    // unnormalized pins its length too; an all-zero plane would pass the corner check below.
    EXPECT_NEAR(plane.a, e1.y * e2.z - e1.z * e2.y, 1e-5f);
    EXPECT_NEAR(plane.b, e1.z * e2.x - e1.x * e2.z, 1e-5f);
    EXPECT_NEAR(plane.c, e1.x * e2.y - e1.y * e2.x, 1e-5f);
    // This is what tests d: at the first corner 14 + 30 + 9 = 53, so d must be -53.
    for (const Float3 &corner : p)
        EXPECT_NEAR(plane.a * corner.x + plane.b * corner.y + plane.c * corner.z + plane.d, 0,
                    1e-4f);
}

} // namespace
