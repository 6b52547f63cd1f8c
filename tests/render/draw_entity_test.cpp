// Entity and model drawing into a real off-screen Mesa context: the matrices
// DrawEntity leaves, its render options during and after the draw, what
// DrawModel sends (caught in GL feedback mode), and rendered pixels.
#include "display/viewport.h"
#include "model/frame_time.h"
#include "model/object_transform.h"
#include "platform/gl.h"
#include "render/draw_entity.h"
#include "render/draw_model.h"
#include "render/lighting.h"
#include "render/camera.h"
#include "support/gl_feedback.h"
#include "support/gl_test_context.h"
#include "support/mesh_fixture.h"
#include "support/render_records.h"

#include <gtest/gtest.h>

#include <math.h>
#include <string.h>

namespace
{

const int WIDTH = 640;
const int HEIGHT = 480;

// Window depth of an eye-space point at distance d ahead, under the
// projection that ResizeViewport sets (near 16, far 32768).
double WindowDepthAt(double d)
{
    // Depth is not linear in d: it runs from 0 at d = 16 to 1 at d = 32768, and most of that range
    // is used up close to the eye. At 300 the ndc is 1.000977 - 0.106719 = 0.894258, so the depth
    // is 0.9471; at 250 it is 0.9365. The tests tell surfaces apart by such small differences.
    const double n = 16, f = 32768;
    double ndc = (f + n) / (f - n) - 2 * f * n / ((f - n) * d);
    return (ndc + 1) / 2;
}

// The scene's light colour and reach.
PointLight LightAt(Float3 position)
{
    return PointLightAt(position, 1.0f, 0.7f, 0.7f, 2000.0f);
}

// The four render options of an entity.
struct RenderOptions
{
    // For the first three, -1 means the entity asks for nothing and the GL state stays as it was.
    // A blendDst of -1 beside a real blendSrc reuses the source factor. noDepthWrite is a flag
    // instead: 0 asks for nothing, and the cases use both 1 and 7 to turn writes off.
    int blendSrc, blendDst, alphaFunc, noDepthWrite;
};

// The position is always 300 units ahead on the x axis, so the expected centre colour and depth
// are the same for every set of options.
Entity EntityWithOptions(Model *model, const RenderOptions &options)
{
    Entity entity = PlainEntity(model, {300, 0, 0});
    entity.blendSrc = options.blendSrc;
    entity.blendDst = options.blendDst;
    entity.alphaFunc = options.alphaFunc;
    entity.noDepthWrite = options.noDepthWrite;
    return entity;
}

// A square of half-size h in the model's x-z plane, pushed toward the eye by
// nearer units: for an entity at (300, 0, 0) with angles 0 it stands square
// to the view, centred on the screen, and its faces run counter-clockwise
// seen from the origin, where the light is.
ModelObject *AddFacingSquare(MeshFixture *fixture, const char *name, float h, float nearer = 0)
{
    // The two triangles share the edge from vertex 1 to vertex 2 and wind the same way: both cross
    // products come out as (0, 4h², 0), toward the eye. Reordering the points or indices would
    // flip a normal and change the lit colour the tests expect.
    return fixture->AddMesh(name,
                            {{-h, nearer, -h}, {-h, nearer, h}, {h, nearer, -h}, {h, nearer, h}},
                            {{0, 1, 2}, {2, 1, 3}});
}

// Each test gets a new GL context and the same starting values for the camera, brightness, frame
// time and light list. Those four are globals that outlive the context, so a test may change them
// freely only because they are set again here.
class DrawTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The context must exist before any of the GL calls below. A failed ASSERT leaves SetUp at
        // once and GoogleTest then skips the test body, but it still runs TearDown.
        ASSERT_TRUE(CreateGLTestContext(WIDTH, HEIGHT));
        ResizeViewport(WIDTH, HEIGHT);
        InitGLState();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        g_brightness = 1.0f;
        glColor4f(1, 1, 1, 1);
        g_camera = Camera();
        g_frameTime = 1; // a stamp of 0 would count as up to date
        // The light sits where the camera does, so a square facing the eye is lit straight along
        // its normal.
        PointLight light = LightAt({0, 0, 0});
        SubmitLight(&light);
    }
    void TearDown() override
    {
        FreeLightList();
        g_camera = Camera();
        DestroyGLTestContext();
    }

    static void Pixel(int x, int y, unsigned char rgba[4])
    {
        // GL counts window rows from the bottom, so (0, 0) is the lower left corner.
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    static float Depth(int x, int y)
    {
        // A pixel nothing was drawn on reads 1, the cleared depth. Should the read fail, the 0
        // left here matches neither that nor the depth of a drawn surface, so the test fails.
        GLfloat depth = 0;
        glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
        return depth;
    }
};

// The tolerance of 3 steps out of 255 absorbs rounding on the way to 8 bits: 0.85 of full is
// 216.75, for example.
void ExpectPixelNear(const unsigned char rgba[4], int r, int g, int b, int a, const char *label)
{
    EXPECT_NEAR(rgba[0], r, 3) << label;
    EXPECT_NEAR(rgba[1], g, 3) << label;
    EXPECT_NEAR(rgba[2], b, 3) << label;
    EXPECT_NEAR(rgba[3], a, 3) << label;
}

// ---- Transforms -------------------------------------------------------------

// Column-major 4x4 matrices, built the way the GL calls define them.
struct Mat4
{
    // The element at a row and column is m[4 * column + row], so a translation sits in m[12],
    // m[13] and m[14].
    double m[16];
};

Mat4 Identity4()
{
    Mat4 r = {};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

// The product a * b applies b to a point first and a second, as when GL multiplies b onto a
// current matrix a. Chains of calls therefore read in the order of the GL calls.
Mat4 Multiply(const Mat4 &a, const Mat4 &b)
{
    Mat4 r = {};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r.m[4 * column + row] += a.m[4 * k + row] * b.m[4 * column + k];
    return r;
}

// Like glRotate, this turns counter-clockwise about an axis of any length but zero, which the
// division below could not take. With 90 degrees about (0, 0, 1), c = 0 and s = 1 give m[1] = 1
// and m[4] = -1, so +x turns to +y.
Mat4 Rotation(double degrees, double x, double y, double z)
{
    double length = sqrt(x * x + y * y + z * z);
    x /= length, y /= length, z /= length;
    double c = cos(degrees * M_PI / 180), s = sin(degrees * M_PI / 180), t = 1 - c;
    Mat4 r = Identity4();
    r.m[0] = t * x * x + c, r.m[4] = t * x * y - s * z, r.m[8] = t * x * z + s * y;
    r.m[1] = t * x * y + s * z, r.m[5] = t * y * y + c, r.m[9] = t * y * z - s * x;
    r.m[2] = t * x * z - s * y, r.m[6] = t * y * z + s * x, r.m[10] = t * z * z + c;
    return r;
}

Mat4 Translation(double x, double y, double z)
{
    Mat4 r = Identity4();
    r.m[12] = x, r.m[13] = y, r.m[14] = z;
    return r;
}

// DrawEntity leaves its matrix current when it returns, so calling this afterwards yields the
// transform the model was drawn with.
Mat4 ReadModelView()
{
    GLfloat m[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, m);
    Mat4 r;
    for (int i = 0; i < 16; ++i)
        r.m[i] = m[i];
    return r;
}

void ExpectMat4Near(const Mat4 &actual, const Mat4 &expected, const char *label)
{
    // The tolerance grows with the element because GL works in floats: it is 0.0002 for a zero,
    // but 0.0032 for a translation of -300.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], 2e-4 + 1e-5 * fabs(expected.m[i]))
            << label << ", element " << i;
}

// The point's w is taken as 1 and the bottom row is ignored, which holds for rotations and
// translations but not for a projection. WindowPositionOf does its projection with all four rows
// for that reason.
Float3 Apply(const Mat4 &m, const Float3 &p)
{
    return {(float)(m.m[0] * p.x + m.m[4] * p.y + m.m[8] * p.z + m.m[12]),
            (float)(m.m[1] * p.x + m.m[5] * p.y + m.m[9] * p.z + m.m[13]),
            (float)(m.m[2] * p.x + m.m[6] * p.y + m.m[10] * p.z + m.m[14])};
}

// Where the current matrices and viewport put a point sent with glVertex:
// window x and y, and the depth in [0, 1].
Float3 WindowPositionOf(const Float3 &p)
{
    // The result depends on the matrices current at the time of the call, so it must come after
    // the DrawEntity that set them.
    Float3 eye = Apply(ReadModelView(), p);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    double clip[4];
    for (int row = 0; row < 4; ++row)
        clip[row] = projection[row] * eye.x + projection[4 + row] * eye.y +
                    projection[8 + row] * eye.z + projection[12 + row];
    // Dividing by clip w gives -1 to 1 on each axis, which is then stretched over the viewport: an
    // x of 0 in a 640 wide viewport lands at 320. The depth line assumes the default depth range
    // of 0 to 1.
    return {(float)(viewport[0] + viewport[2] * (clip[0] / clip[3] + 1) / 2),
            (float)(viewport[1] + viewport[3] * (clip[1] / clip[3] + 1) / 2),
            (float)((clip[2] / clip[3] + 1) / 2)};
}

TEST_F(DrawTest, ModelViewAtRestLooksAlongWorldXWithZUp)
{
    MeshFixture fixture;
    // The model has no objects. The matrix is set regardless, so no geometry is needed to check
    // it.
    Entity entity = PlainEntity(&fixture.model, {300, 0, 0});
    DrawEntity(&entity);
    // A sent vertex v lands at eye (-v.y, v.z, -v.x - 300): world +X ahead,
    // +Y to the left, +Z up, and the entity's origin 300 units ahead.
    Mat4 expected = {{0, 0, -1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -300, 1}};
    ExpectMat4Near(ReadModelView(), expected, "at rest");
}

TEST_F(DrawTest, ModelViewIsTheViewThenTheEntityTransform)
{
    struct Case
    {
        Camera camera;
        Float3 position;
        Float3 angles;
    };
    // The first case has every angle at zero, and the next six turn a single angle each, so a
    // failure points to one term. The last sets all six angles and both positions at once, which
    // exposes a wrong order of rotations that single turns cannot show.
    const Case cases[] = {
        {{{0, 0, 0}, 0, 0, 0}, {300, 0, 0}, {0, 0, 0}},
        {{{0, 0, 0}, 0, 0, 0}, {300, -40, 25}, {30, 0, 0}},
        {{{0, 0, 0}, 0, 0, 0}, {300, 0, 0}, {0, 0, 45}},
        {{{10, 20, 30}, 0, 0, 0}, {250, 5, -5}, {0, 70, 0}},
        {{{0, 0, 0}, 15, 0, 0}, {300, 0, 0}, {0, 0, 0}},
        {{{0, 0, 0}, 0, 25, 0}, {300, 0, 0}, {0, 0, 0}},
        {{{0, 0, 0}, 0, 0, 35}, {300, 0, 0}, {0, 0, 0}},
        {{{-7, 3, 11}, 12, -34, 56}, {280, 17, -9}, {-23, 145, 67}},
    };
    for (const Case &c : cases)
    {
        g_camera = c.camera;
        MeshFixture fixture;
        Entity entity = PlainEntity(&fixture.model, c.position);
        entity.angles = c.angles;
        DrawEntity(&entity);

        const Camera &k = c.camera;
        // World (x, y, z) is carried as (x, z, -y) in GL's y-up frame, hence the swapped and
        // negated terms of the translation. The 90 taken off the yaw makes world +X the direction
        // ahead at yaw 0. For the fourth case, relative position (240, -15, -35) becomes (240,
        // -35, 15) and then eye (15, -35, -240).
        Mat4 view =
            Multiply(Multiply(Multiply(Rotation(k.pitch, -1, 0, 0), Rotation(k.yaw - 90, 0, -1, 0)),
                              Rotation(k.roll, 0, 0, 1)),
                     Translation(-k.position.x, -k.position.z, k.position.y));
        // The entity's position goes through the same axis swap as the camera's. The 90 added to
        // angles.x stands the model's z axis upright. As the rightmost factor acts first, a vertex
        // is turned by angles.y, then angles.z, then angles.x, and moved last.
        Mat4 placed =
            Multiply(Multiply(Multiply(Translation(c.position.x, c.position.z, -c.position.y),
                                       Rotation(c.angles.x + 90, -1, 0, 0)),
                              Rotation(c.angles.z, 0, 1, 0)),
                     Rotation(c.angles.y, 0, 0, 1));
        ExpectMat4Near(ReadModelView(), Multiply(view, placed), "view then entity");
    }
}

// The lighting places vertices with EntityPointToWorld; with only a yaw the
// GL transform puts them at the same place, read through the view: world
// (x, y, z) relative to the camera is the eye point (-y, z, -x).
TEST_F(DrawTest, YawOnlyEntityLandsWhereTheLightingPutsIt)
{
    // -140 and 400 lie outside 0 to 360, so both paths must agree on angles that were never
    // wrapped; 400 has to act as 40.
    const float yaws[] = {0, 33, 90, -140, 400};
    const Float3 points[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {-3, 7, 5}};
    // With the camera off the origin, a path that forgot its position would no longer agree with
    // the other.
    g_camera.position = {5, -8, 2};
    for (float yaw : yaws)
    {
        MeshFixture fixture;
        Entity entity = PlainEntity(&fixture.model, {300, 12, -4});
        entity.angles = {0, yaw, 0};
        DrawEntity(&entity);
        Mat4 modelView = ReadModelView();
        for (const Float3 &p : points)
        {
            // For the entity's own origin the numbers are the same at every yaw: world (300, 12,
            // -4) less the camera (5, -8, 2) is (295, 20, -6), and the eye point must be (-20, -6,
            // -295).
            Float3 world, relative;
            EntityPointToWorld(&entity.position, &entity.angles, &p, &world);
            Subtract(&world, &g_camera.position, &relative);
            Float3 eye = Apply(modelView, p);
            EXPECT_NEAR(eye.x, -relative.y, 1e-3) << "yaw " << yaw;
            EXPECT_NEAR(eye.y, relative.z, 1e-3) << "yaw " << yaw;
            EXPECT_NEAR(eye.z, -relative.x, 1e-3) << "yaw " << yaw;
        }
    }
}

TEST_F(DrawTest, EntityAt300AheadLandsInTheCentreOfTheRender)
{
    MeshFixture fixture;
    AddFacingSquare(&fixture, "square", 5);
    Entity entity = PlainEntity(&fixture.model, {300, 0, 0});
    DrawEntity(&entity);

    unsigned char centre[4];
    // At 300 of a reach of 2000 the light keeps 0.85: red is 255 * 0.85 = 216.75, and green and
    // blue are 0.7 of that, 151.7.
    Pixel(WIDTH / 2, HEIGHT / 2, centre);
    // Lit from 300 units straight along the normal: 1700/2000 of (1, .7, .7).
    ExpectPixelNear(centre, 217, 152, 152, 255, "centre");
    // At this distance the depth changes by about 0.00018 per unit, so the tolerance catches a
    // square misplaced by little more than half a unit.
    EXPECT_NEAR(Depth(WIDTH / 2, HEIGHT / 2), WindowDepthAt(300), 1e-4);

    // 5 units at 300 ahead span about 9.7 pixels each way from the centre.
    const int offsets[][2] = {{15, 0}, {-15, 0}, {0, 15}, {0, -15}};
    // Each probe lies 15 pixels out on one side, so a square that is too large or off centre
    // covers at least one of them.
    for (const auto &o : offsets)
    {
        // An untouched pixel keeps the red clear colour with alpha 0, whereas an opaque draw
        // leaves alpha 255.
        unsigned char outside[4];
        Pixel(WIDTH / 2 + o[0], HEIGHT / 2 + o[1], outside);
        ExpectPixelNear(outside, 255, 0, 0, 0, "outside the square");
        EXPECT_EQ(1.0f, Depth(WIDTH / 2 + o[0], HEIGHT / 2 + o[1]));
    }
}

// ---- Render options ---------------------------------------------------------

struct OptionsCase
{
    // Shown with every failed check, since all the cases run in one loop.
    const char *label;
    RenderOptions options;
    // state before the draw
    bool blendBefore, alphaTestBefore, depthWriteBefore;
    // state after the draw
    bool blendAfter, alphaTestAfter, depthWriteAfter;
    // Each draw starts from GL_ZERO, GL_ONE and GL_NEVER, so seeing these again afterwards means
    // the entity left the functions alone.
    int blendSrcAfter, blendDstAfter, alphaFuncAfter;
};

TEST_F(DrawTest, RenderOptionsAreTurnedOffAfterTheDrawAndOthersAreLeftAlone)
{
    // An option that is used does not restore the earlier state. Blending and the alpha test end
    // off even where they were on before, and depth writes end on even where they were off. Only
    // an option not asked for keeps its switch as it was.
    const OptionsCase cases[] = {
        {"no options: blend, alpha test, depth writes untouched",
         {-1, -1, -1, 0},
         true,
         true,
         false,
         true,
         true,
         false,
         GL_ZERO,
         GL_ONE,
         GL_NEVER},
        {"no options, all off before",
         {-1, -1, -1, 0},
         false,
         false,
         true,
         false,
         false,
         true,
         GL_ZERO,
         GL_ONE,
         GL_NEVER},
        {"blending: off afterwards, its function kept",
         {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, -1, 0},
         true,
         false,
         true,
         false,
         false,
         true,
         GL_SRC_ALPHA,
         GL_ONE_MINUS_SRC_ALPHA,
         GL_NEVER},
        {"blendDst -1: the source serves as destination",
         {GL_ONE, -1, -1, 0},
         false,
         false,
         true,
         false,
         false,
         true,
         GL_ONE,
         GL_ONE,
         GL_NEVER},
        {"alpha test: off afterwards, its function kept",
         {-1, -1, GL_GREATER, 0},
         false,
         true,
         true,
         false,
         false,
         true,
         GL_ZERO,
         GL_ONE,
         GL_GREATER},
        {"no depth writes: on afterwards",
         {-1, -1, -1, 1},
         false,
         false,
         false,
         false,
         false,
         true,
         GL_ZERO,
         GL_ONE,
         GL_NEVER},
        {"all three",
         {GL_DST_COLOR, GL_ZERO, GL_LEQUAL, 7},
         true,
         true,
         false,
         false,
         false,
         true,
         GL_DST_COLOR,
         GL_ZERO,
         GL_LEQUAL},
    };
    // GL state carries over from one case to the next, so each pass sets every value it later
    // checks.
    for (const OptionsCase &c : cases)
    {
        // A state the entity must leave alone unless it asks.
        glBlendFunc(GL_ZERO, GL_ONE);
        // The reference of 0.5 is a marker: an entity with an alpha function sets its own
        // reference of 0, and one without must leave 0.5 in place.
        glAlphaFunc(GL_NEVER, 0.5f);
        c.blendBefore ? glEnable(GL_BLEND) : glDisable(GL_BLEND);
        c.alphaTestBefore ? glEnable(GL_ALPHA_TEST) : glDisable(GL_ALPHA_TEST);
        glDepthMask(c.depthWriteBefore ? GL_TRUE : GL_FALSE);
        // Texturing, colour and brightness get values that differ from what is expected later, so
        // the checks at the end can pass only if the draw itself set them.
        glDisable(GL_TEXTURE_2D);
        glColor4f(0.1f, 0.2f, 0.3f, 0.4f);
        g_brightness = 0.25f;

        MeshFixture fixture;
        // With no objects in the model, the checks see the state changes of the draw alone,
        // undisturbed by any vertex colours.
        Entity entity = EntityWithOptions(&fixture.model, c.options);
        DrawEntity(&entity);

        EXPECT_EQ(c.blendAfter, (bool)glIsEnabled(GL_BLEND)) << c.label;
        EXPECT_EQ(c.alphaTestAfter, (bool)glIsEnabled(GL_ALPHA_TEST)) << c.label;
        GLboolean depthWrite = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrite);
        EXPECT_EQ(c.depthWriteAfter, depthWrite == GL_TRUE) << c.label;
        GLint value = 0;
        glGetIntegerv(GL_BLEND_SRC, &value);
        EXPECT_EQ(c.blendSrcAfter, value) << c.label;
        glGetIntegerv(GL_BLEND_DST, &value);
        EXPECT_EQ(c.blendDstAfter, value) << c.label;
        glGetIntegerv(GL_ALPHA_TEST_FUNC, &value);
        EXPECT_EQ(c.alphaFuncAfter, value) << c.label;
        // -1 is outside the range GL keeps for the reference, so a failed query cannot pass for
        // either expected value.
        GLfloat reference = -1;
        glGetFloatv(GL_ALPHA_TEST_REF, &reference);
        EXPECT_EQ(c.options.alphaFunc == -1 ? 0.5f : 0.0f, reference) << c.label;

        // Always: the brightness grey, texturing on, the model-view mode.
        GLfloat colour[4];
        glGetFloatv(GL_CURRENT_COLOR, colour);
        // 0.25 has an exact float form, which is why these can compare for equality.
        EXPECT_EQ(0.25f, colour[0]) << c.label;
        EXPECT_EQ(0.25f, colour[1]) << c.label;
        EXPECT_EQ(0.25f, colour[2]) << c.label;
        EXPECT_EQ(1.0f, colour[3]) << c.label;
        EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D)) << c.label;
        glGetIntegerv(GL_MATRIX_MODE, &value);
        EXPECT_EQ(GL_MODELVIEW, value) << c.label;
    }
}

// The options are in force while the model is drawn: what reaches the
// centre pixel shows each of them.
TEST_F(DrawTest, RenderOptionsShapeThePixelsOfTheDraw)
{
    struct Case
    {
        const char *label;
        RenderOptions options;
        int r, g, b, a; // centre pixel, over the red clear colour (alpha 0)
        bool depthWritten;
    };
    // Adding onto red clamps 255 + 217 to 255, while green and blue gain 152 over 0 and alpha goes
    // from 0 to 255. Under GL_LESS with reference 0, an alpha of 1 fails, and the rejected
    // fragment writes neither colour nor depth.
    const Case cases[] = {
        {"plain", {-1, -1, -1, 0}, 217, 152, 152, 255, true},
        {"added onto the clear colour", {GL_ONE, -1, -1, 0}, 255, 152, 152, 255, true},
        {"alpha 1 passes GL_GREATER 0 whole", {-1, -1, GL_GREATER, 0}, 217, 152, 152, 255, true},
        {"alpha 1 fails GL_LESS 0", {-1, -1, GL_LESS, 0}, 255, 0, 0, 0, false},
        {"colour without depth", {-1, -1, -1, 1}, 217, 152, 152, 255, false},
    };
    for (const Case &c : cases)
    {
        // Without this, the colour and depth of the last case would still be there. glClear obeys
        // the depth mask, so a case following one without depth writes counts on the draw having
        // turned them on again.
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        MeshFixture fixture;
        AddFacingSquare(&fixture, "square", 5);
        Entity entity = EntityWithOptions(&fixture.model, c.options);
        DrawEntity(&entity);
        unsigned char centre[4];
        Pixel(WIDTH / 2, HEIGHT / 2, centre);
        ExpectPixelNear(centre, c.r, c.g, c.b, c.a, c.label);
        float depth = Depth(WIDTH / 2, HEIGHT / 2);
        if (c.depthWritten)
            EXPECT_NEAR(depth, WindowDepthAt(300), 1e-4) << c.label;
        else
            EXPECT_EQ(1.0f, depth) << c.label;
    }
}

// ---- Textures ---------------------------------------------------------------

GLuint SolidTexture(unsigned char r, unsigned char g, unsigned char b)
{
    // The new texture is still bound on return, which the callers use, and it is theirs to delete.
    // Its alpha of 255 leaves the vertex alpha unchanged when modulated.
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    const unsigned char texel[4] = {r, g, b, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return name;
}

TEST_F(DrawTest, UntexturedEntityDrawsWithTexturingOffAndTurnsItBackOn)
{
    // Black is chosen because modulating by it would turn the square black, so a texture applied
    // by mistake cannot be missed.
    GLuint black = SolidTexture(0, 0, 0);
    glEnable(GL_TEXTURE_2D);
    MeshFixture fixture;
    ModelObject *square = AddFacingSquare(&fixture, "square", 5);
    // The object has coordinates, so only the entity's lack of a texture keeps the square
    // untextured.
    fixture.SetTexCoords(square, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    Entity entity = PlainEntity(&fixture.model, {300, 0, 0});
    DrawEntity(&entity);

    unsigned char centre[4];
    Pixel(WIDTH / 2, HEIGHT / 2, centre);
    ExpectPixelNear(centre, 217, 152, 152, 255, "the black texture is not applied");
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // The black texture was bound before the draw and must still be: an untextured entity switches
    // texturing off but does not change the binding.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLint)black, bound);
    glDeleteTextures(1, &black);
}

TEST_F(DrawTest, TexturedEntityBindsItsTextureAndModulatesTheVertexColours)
{
    GLuint green = SolidTexture(0, 255, 0);
    // Creating this second texture leaves it bound, so finding the green one bound after the draw
    // proves that the draw bound it.
    GLuint other = SolidTexture(255, 255, 255);
    glDisable(GL_TEXTURE_2D);
    MeshFixture fixture;
    ModelObject *square = AddFacingSquare(&fixture, "square", 5);
    fixture.SetTexCoords(square, {{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    Entity entity = PlainEntity(&fixture.model, {300, 0, 0});
    entity.texture = (int32_t)green;
    DrawEntity(&entity);

    unsigned char centre[4];
    Pixel(WIDTH / 2, HEIGHT / 2, centre);
    // The texture is bound, but texturing stays as the caller left it (off)
    // during the draw: only DrawModel's end turns it on.
    ExpectPixelNear(centre, 217, 152, 152, 255, "texturing was off");
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ((GLint)green, bound);
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));

    // Between frames texturing is on, as InitGLState and every draw leave it.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawEntity(&entity);
    // The texel (0, 255, 0) scales the lit colour (217, 152, 152) per channel, which removes red
    // and blue and keeps green at 152.
    Pixel(WIDTH / 2, HEIGHT / 2, centre);
    ExpectPixelNear(centre, 0, 152, 0, 255, "modulated by the green texel");
    glDeleteTextures(1, &green);
    glDeleteTextures(1, &other);
}

// ---- What DrawModel sends ---------------------------------------------------

// Runs DrawModel for entity in feedback mode, the current texture coordinate
// set to a value no object holds.
std::vector<FeedbackPolygon> FeedbackOfDraw(Model *model, const Entity *entity)
{
    // DrawModel sets no view of its own here: it uses the model-view left by an earlier
    // DrawEntity, so callers draw the entity once first. In feedback mode GL returns the
    // transformed vertices instead of writing pixels.
    return CaptureFeedback(
        [&]
        {
            // Where DrawModel sends no coordinate, GL attaches this current one to each vertex, so
            // 0.25 and 0.75 in the result mean that nothing was sent.
            glTexCoord2f(0.25f, 0.75f);
            DrawModel(model, entity);
        });
}

TEST_F(DrawTest, EachVertexCarriesItsLightFaceColourWithAlphaOne)
{
    MeshFixture fixture;
    // The uneven points put the vertices at different distances from the lights, so colours given
    // to the wrong vertex do not match.
    fixture.AddMesh("tilted", {{-8, 0, -6}, {-4, 3, 9}, {7, -2, -5}, {9, 5, 8}},
                    {{0, 1, 2}, {2, 1, 3}});
    PointLight second = LightAt({300, 40, 0});
    // A different red sets the second light's colour apart from the first, so the channels no
    // longer keep one fixed ratio.
    second.colour[0] = 0.1f;
    SubmitLight(&second);
    Entity entity = PlainEntity(&fixture.model, {300, 0, 0});
    entity.scale = 2.0f;
    DrawEntity(&entity); // the model-view for the feedback
    std::vector<FeedbackPolygon> polygons = FeedbackOfDraw(&fixture.model, &entity);
    // This has to be an ASSERT, as the loops below index both polygons.
    ASSERT_EQ(2u, polygons.size());

    const ModelObject *object = fixture.model.objects;
    const uint16_t faces[2][3] = {{0, 1, 2}, {2, 1, 3}};
    for (int f = 0; f < 2; ++f)
    {
        ASSERT_EQ(3u, polygons[f].size());
        Float3 sent[3], colour[3];
        for (int i = 0; i < 3; ++i)
        {
            Float3 p;
            // The points begin 2 bytes into the block and take 12 bytes each, three floats, so
            // point 3 starts at 2 + 36 = 38.
            ReadFloat3(object->points + 2 + 12 * faces[f][i], &p);
            TransformPoint(&object->world, &p, &sent[i]);
        }
        // The expected colours come from LightFace itself, given the points after the object
        // transform. The test thus checks what DrawModel passes on and in what vertex order, not
        // the lighting formula.
        LightFace(&entity, &sent[0], &sent[1], &sent[2], &colour[0], &colour[1], &colour[2]);
        for (int i = 0; i < 3; ++i)
        {
            const FeedbackVertex &v = polygons[f][i];
            EXPECT_NEAR(colour[i].x, v.r, 1e-5) << "face " << f << " vertex " << i;
            EXPECT_NEAR(colour[i].y, v.g, 1e-5) << "face " << f << " vertex " << i;
            EXPECT_NEAR(colour[i].z, v.b, 1e-5) << "face " << f << " vertex " << i;
            EXPECT_EQ(1.0f, v.a);
            // ... and the vertex is the point after the object transform.
            Float3 at = WindowPositionOf(sent[i]);
            // x and y are in pixels, so a hundredth is ample, while depth spans only 0 to 1 and
            // needs the tighter bound.
            EXPECT_NEAR(at.x, v.x, 1e-2) << "face " << f << " vertex " << i;
            EXPECT_NEAR(at.y, v.y, 1e-2) << "face " << f << " vertex " << i;
            EXPECT_NEAR(at.z, v.z, 1e-5) << "face " << f << " vertex " << i;
        }
    }
}

TEST_F(DrawTest, EmptyLightListDrawsEveryVertexBlack)
{
    // This drops the light that SetUp submitted, leaving the list empty for both draws.
    FreeLightList();
    MeshFixture fixture;
    AddFacingSquare(&fixture, "square", 5);
    Entity entity = PlainEntity(&fixture.model, {300, 0, 0});
    DrawEntity(&entity);
    for (const FeedbackPolygon &polygon : FeedbackOfDraw(&fixture.model, &entity))
        for (const FeedbackVertex &v : polygon)
        {
            EXPECT_EQ(0.0f, v.r);
            EXPECT_EQ(0.0f, v.g);
            EXPECT_EQ(0.0f, v.b);
            EXPECT_EQ(1.0f, v.a);
        }
}

TEST_F(DrawTest, TextureCoordinatesAreSentOnlyWhenEntityAndObjectBothHaveThem)
{
    struct Case
    {
        const char *label;
        bool entityTextured;
        bool objectHasCoords;
        bool sent;
    };
    const Case cases[] = {
        {"textured entity, object with coordinates", true, true, true},
        {"textured entity, object without", true, false, false},
        {"untextured entity, object with coordinates", false, true, false},
        {"neither", false, false, false},
    };
    // All eight numbers differ and none is 0.25 or 0.75, so a value in the feedback shows which
    // vertex it belongs to, or that none was sent.
    const std::vector<std::array<float, 2>> coords = {
        {0.0f, 0.1f}, {0.2f, 0.3f}, {0.4f, 0.5f}, {0.6f, 0.7f}};
    for (const Case &c : cases)
    {
        GLuint texture = SolidTexture(255, 255, 255);
        MeshFixture fixture;
        ModelObject *square = AddFacingSquare(&fixture, "square", 5);
        if (c.objectHasCoords)
            fixture.SetTexCoords(square, coords);
        Entity entity = PlainEntity(&fixture.model, {300, 0, 0});
        entity.texture = c.entityTextured ? (int32_t)texture : -1;
        DrawEntity(&entity);
        std::vector<FeedbackPolygon> polygons = FeedbackOfDraw(&fixture.model, &entity);
        ASSERT_EQ(2u, polygons.size()) << c.label;
        const uint16_t faces[2][3] = {{0, 1, 2}, {2, 1, 3}};
        for (int f = 0; f < 2; ++f)
            for (int i = 0; i < 3; ++i)
            {
                const FeedbackVertex &v = polygons[f][i];
                // For example, the first vertex of the second face is index 2, so it must carry
                // (0.4, 0.5) when coordinates are sent.
                float s = c.sent ? coords[faces[f][i]][0] : 0.25f;
                float t = c.sent ? coords[faces[f][i]][1] : 0.75f;
                EXPECT_FLOAT_EQ(s, v.s) << c.label;
                EXPECT_FLOAT_EQ(t, v.t) << c.label;
            }
        glDeleteTextures(1, &texture);
    }
}

// A vertex index must lie below the point count, and below the texture
// coordinate count when coordinates are sent; a face that breaks this is left
// out, and nothing is read past an array (the fixture's arrays end exactly
// where their blocks do, so the sanitizer would see it).
TEST_F(DrawTest, FaceNamingAVertexPastAnArrayIsSkipped)
{
    struct Case
    {
        const char *label;
        std::array<uint16_t, 3> face;
        bool textured;
        bool drawn;
    };
    // The mesh has points 0 to 3 but coordinates only for 0 to 2. Index 3 is therefore good for an
    // untextured entity and out of range for a textured one, while index 4 is out of range in
    // both.
    const Case cases[] = {
        {"last point", {0, 1, 3}, false, true},
        {"one past the points", {0, 1, 4}, false, false},
        {"first index past the points", {4, 0, 1}, false, false},
        {"far past the points", {0, 0xFFFF, 1}, false, false},
        {"last coordinate", {0, 1, 2}, true, true},
        {"past the coordinates, sent", {0, 1, 3}, true, false},
        {"past the coordinates, not sent", {0, 1, 3}, false, true},
    };
    for (const Case &c : cases)
    {
        GLuint texture = SolidTexture(255, 255, 255);
        MeshFixture fixture;
        // The face under test stands between two that are always valid, so the count also shows
        // that skipping it does not end the loop. The last face winds the opposite way to the
        // first and is still counted, so this relies on back faces not being culled.
        ModelObject *object =
            fixture.AddMesh("mesh", {{-5, 0, -5}, {-5, 0, 5}, {5, 0, -5}, {5, 0, 5}},
                            {{0, 1, 2}, c.face, {2, 1, 0}});
        fixture.SetTexCoords(object, {{0, 0}, {0, 1}, {1, 0}}); // one short of the points
        Entity entity = PlainEntity(&fixture.model, {300, 0, 0});
        entity.texture = c.textured ? (int32_t)texture : -1;
        DrawEntity(&entity);
        std::vector<FeedbackPolygon> polygons = FeedbackOfDraw(&fixture.model, &entity);
        EXPECT_EQ(c.drawn ? 3u : 2u, polygons.size()) << c.label;
        glDeleteTextures(1, &texture);
    }
}

// ---- Which objects are drawn and updated ------------------------------------

TEST_F(DrawTest, HiddenObjectIsNeitherDrawnNorUpdated)
{
    // The visible run is the control: it proves that the cover would change the stamp, depth and
    // corner if it were drawn.
    for (bool hidden : {true, false})
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        MeshFixture fixture;
        AddFacingSquare(&fixture, "square", 5);
        // Nearer the eye by 50 units and large enough to cover the screen.
        ModelObject *cover = AddFacingSquare(&fixture, "cover", 400, 50);
        if (hidden)
            cover->flags |= OBJECT_HIDDEN;
        Entity entity = PlainEntity(&fixture.model, {300, 0, 0});
        DrawEntity(&entity);

        const Mat34 zero = {};
        // A new object starts with stamp 0 and an all-zero world matrix. Both survive only if the
        // object is never updated; otherwise the stamp becomes g_frameTime, which SetUp made 1.
        EXPECT_EQ(hidden ? 0u : g_frameTime, cover->frameStamp);
        EXPECT_EQ(hidden, memcmp(&zero, &cover->world, sizeof zero) == 0);
        // The cover stands at 300 - 50 = 250, depth 0.9365 against 0.9471 for the square behind
        // it, a gap about a hundred times the tolerance.
        float expectedDepth = (float)WindowDepthAt(hidden ? 300 : 250);
        EXPECT_NEAR(Depth(WIDTH / 2, HEIGHT / 2), expectedDepth, 1e-4) << "hidden " << hidden;
        unsigned char corner[4];
        // The small square reaches only some 10 pixels from the centre, so just the cover can
        // touch this corner. Alpha decides it, because red is 255 in the clear colour too.
        Pixel(2, 2, corner);
        EXPECT_EQ(hidden ? 0 : 255, corner[3]) << "hidden " << hidden; // clear alpha is 0
    }
}

TEST_F(DrawTest, ObjectsWithoutFacesOrPointsAreSkippedAndEmptyFaceArraysOnlyUpdate)
{
    MeshFixture fixture;
    ModelObject *pointsOnly = fixture.AddObject("points only");
    fixture.SetPoints(pointsOnly, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    ModelObject *facesOnly = fixture.AddObject("faces only");
    fixture.SetFaces(facesOnly, {{0, 1, 2}});
    // This object has a face array of length zero, unlike the first, which has none at all. That
    // difference decides whether it is updated.
    ModelObject *noFaces = fixture.AddMesh("no faces", {{0, 0, 0}}, {});
    ModelObject *square = AddFacingSquare(&fixture, "square", 5);
    Entity entity = PlainEntity(&fixture.model, {300, 0, 0});
    DrawEntity(&entity);
    // This second draw falls in the same frame time, so the stamps set by DrawEntity already mark
    // the updated objects as current.
    std::vector<FeedbackPolygon> polygons = FeedbackOfDraw(&fixture.model, &entity);

    EXPECT_EQ(2u, polygons.size()); // the square's alone
    EXPECT_EQ(0u, pointsOnly->frameStamp);
    EXPECT_EQ(0u, facesOnly->frameStamp);
    EXPECT_EQ(g_frameTime, noFaces->frameStamp);
    // With no transform of its own, an updated object ends up with exactly RootMatrix, so the
    // bytes can be compared directly.
    EXPECT_EQ(0, memcmp(&RootMatrix, &noFaces->world, sizeof RootMatrix));
    EXPECT_EQ(g_frameTime, square->frameStamp);
}

} // namespace
