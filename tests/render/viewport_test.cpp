// Viewport, projection and fixed GL state, read back from a real context.
#include "display/viewport.h"
#include "display/viewport_size.h"
#include "support/gl_test_context.h"
#include "platform/gl.h"

#include <gtest/gtest.h>

#include <math.h>

namespace
{

// Every test gets a context of its own, so GL state left by one test cannot reach the next.
class ViewportTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A failure here skips the test body, since GoogleTest does not run it after a fatal
        // failure in SetUp; TearDown still runs.
        ASSERT_TRUE(CreateGLTestContext(640, 480));
    }
    void TearDown() override
    {
        DestroyGLTestContext();
    }
};

// The column-major matrix that glFrustum multiplies on.
void FrustumMatrix(double l, double r, double b, double t, double n, double f, double m[16])
{
    // Entry (row, column) is m[4 * column + row]. Only seven entries are written below, so the
    // rest must be zeroed first: callers pass uninitialised arrays.
    for (int i = 0; i < 16; ++i)
        m[i] = 0;
    m[0] = 2 * n / (r - l);
    m[5] = 2 * n / (t - b);
    // Zero for the symmetric frusta used here, where l = -r and b = -t.
    m[8] = (r + l) / (r - l);
    m[9] = (t + b) / (t - b);
    // With n = 16 and f = 32768 this is -32784 / 32752, about -1.000977, and m[14] is about
    // -32.0156.
    m[10] = -(f + n) / (f - n);
    m[11] = -1;
    m[14] = -2 * f * n / (f - n);
}

void ExpectMatrixNear(const GLfloat actual[16], const double expected[16], const char *label)
{
    // The absolute part keeps a tolerance for entries expected to be 0; the relative part widens
    // it for large ones, to about 3.3e-5 at -32.0156.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6 + 1e-6 * fabs(expected[i]))
            << label << ", element " << i;
}

// ---- ResizeViewport ---------------------------------------------------------

TEST_F(ViewportTest, ResizeClampsToOneRecordsTheSizeAndSetsViewportAndProjection)
{
    struct Case
    {
        int width, height;
        int expectedWidth, expectedHeight;
    };
    // Width and height are clamped independently, and zero and negative sizes both become 1, which
    // keeps the aspect ratio finite and positive. The 300x900 case has a width below its height:
    // top stays 6.627417 and right shrinks to a third of it, 2.209139.
    const Case cases[] = {
        {640, 480, 640, 480}, {0, 0, 1, 1}, {-7, 480, 1, 480},
        {640, -1, 640, 1},    {1, 1, 1, 1}, {300, 900, 300, 900},
    };
    for (const Case &c : cases)
    {
        // Leave the other matrix mode and a non-identity model-view behind, so
        // that the reset of both shows.
        glMatrixMode(GL_TEXTURE);
        ResizeViewport(c.width, c.height);
        EXPECT_EQ(c.expectedWidth, g_viewportSize.width) << c.width << "x" << c.height;
        EXPECT_EQ(c.expectedHeight, g_viewportSize.height) << c.width << "x" << c.height;

        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(0, viewport[0]);
        EXPECT_EQ(0, viewport[1]);
        EXPECT_EQ(c.expectedWidth, viewport[2]);
        EXPECT_EQ(c.expectedHeight, viewport[3]);

        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(GL_MODELVIEW, mode);

        // Half of a 45 degree vertical field at near distance 16. The aspect ratio comes from the
        // clamped size, so -7x480 expects 1/480, not a negative width.
        double top = 16.0 * tan(22.5 * M_PI / 180.0);
        double right = top * (float)c.expectedWidth / (float)c.expectedHeight;
        double expected[16];
        FrustumMatrix(-right, right, -top, top, 16, 32768, expected);
        GLfloat projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        ExpectMatrixNear(projection, expected, "projection");

        // The first resize left the model-view matrix current, so this translation lands there;
        // unless the second resize resets it, elements 12 to 14 read 1, 2, 3.
        glTranslatef(1, 2, 3);
        ResizeViewport(c.width, c.height);
        GLfloat modelView[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, modelView);
        const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        ExpectMatrixNear(modelView, identity, "model-view");
    }
}

TEST_F(ViewportTest, ProjectionFor640x480IsTheDocumentedFrustum)
{
    ResizeViewport(640, 480);
    double expected[16];
    // Literals instead of the tangent formula, so an error shared by that formula and the code
    // under test would show: 6.627417 * 640 / 480 = 8.836556.
    FrustumMatrix(-8.836556, 8.836556, -6.627417, 6.627417, 16, 32768, expected);
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    ExpectMatrixNear(projection, expected, "640x480");
}

TEST_F(ViewportTest, ResizeWithNoContextCurrentStillRecordsTheSize)
{
    // Gives the context a known viewport; had the later resize reached it, the final read would
    // give 100x1.
    ResizeViewport(640, 480);
    ASSERT_TRUE(MakeGLTestContextCurrent(0));
    ResizeViewport(100, 0);
    EXPECT_EQ(100, g_viewportSize.width);
    EXPECT_EQ(1, g_viewportSize.height);

    // The calls reached no context: the context's viewport is as it was.
    ASSERT_TRUE(MakeGLTestContextCurrent(1));
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(640, viewport[2]);
    EXPECT_EQ(480, viewport[3]);
}

// ---- SetPerspective ---------------------------------------------------------

TEST_F(ViewportTest, PerspectiveTakesTheTangentOfHalfTheFieldOfViewAndMultipliesOn)
{
    struct Case
    {
        // The field of view is the full vertical angle in degrees. For the second case top = 10 *
        // tan(30) = 5.773503 and right = 2 * top = 11.547005.
        float fov, aspect, zNear, zFar;
        double top, right; // worked by hand
    };
    const Case cases[] = {
        {90, 1, 1, 100, 1.0, 1.0},
        {60, 2, 10, 1000, 5.773503, 11.547005},
        {45, 640.0f / 480.0f, 16, 32768, 6.627417, 8.836556},
    };
    for (const Case &c : cases)
    {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glScalef(2, 2, 2); // multiplied on, not replaced
        SetPerspective(c.fov, c.aspect, c.zNear, c.zFar);
        double expected[16];
        FrustumMatrix(-c.right, c.right, -c.top, c.top, c.zNear, c.zFar, expected);
        // The scale stands to the left of the frustum, so it doubles rows 0 to 2 and leaves row 3
        // alone: element 11 stays -1. Multiplied in the other order, it would become -2.
        for (int column = 0; column < 4; ++column) // the scale's rows x, y, z
            for (int row = 0; row < 3; ++row)
                expected[4 * column + row] *= 2;
        GLfloat projection[16];
        glGetFloatv(GL_PROJECTION_MATRIX, projection);
        ExpectMatrixNear(projection, expected, "perspective");
    }
}

// ---- InitGLState ------------------------------------------------------------

TEST_F(ViewportTest, InitGLStateSetsTheFixedStateOverWhateverWasThere)
{
    // Each setting starts at a value other than the one expected below, so a call left out of
    // InitGLState fails its check.
    glDisable(GL_TEXTURE_2D);
    glClearColor(0, 1, 1, 1);
    glClearDepth(0.25);
    glDepthFunc(GL_ALWAYS);
    glDisable(GL_DEPTH_TEST);
    glShadeModel(GL_FLAT);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);

    InitGLState();

    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    GLfloat clearColour[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColour);
    EXPECT_EQ(1.0f, clearColour[0]);
    EXPECT_EQ(0.0f, clearColour[1]);
    EXPECT_EQ(0.0f, clearColour[2]);
    EXPECT_EQ(0.0f, clearColour[3]);
    GLfloat clearDepth = 0;
    glGetFloatv(GL_DEPTH_CLEAR_VALUE, &clearDepth);
    EXPECT_EQ(1.0f, clearDepth);
    GLint value = 0;
    glGetIntegerv(GL_DEPTH_FUNC, &value);
    EXPECT_EQ(GL_LEQUAL, value);
    glGetIntegerv(GL_SHADE_MODEL, &value);
    EXPECT_EQ(GL_SMOOTH, value);
    glGetIntegerv(GL_PERSPECTIVE_CORRECTION_HINT, &value);
    EXPECT_EQ(GL_NICEST, value);

    // A cleared target holds what the window shape takes as empty.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    unsigned char pixel[4];
    glReadPixels(320, 240, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(0, pixel[1]);
    EXPECT_EQ(0, pixel[2]);
    // Needs a target with alpha bits; without them GL returns alpha as 1, read here as 255.
    EXPECT_EQ(0, pixel[3]);
    // Starts at a wrong value, so a read that writes nothing cannot pass.
    GLfloat depth = 0;
    glReadPixels(320, 240, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    EXPECT_EQ(1.0f, depth);
}

} // namespace
