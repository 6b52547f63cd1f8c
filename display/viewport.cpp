// Viewport, projection and fixed GL state of every context.
#include "display/viewport.h"

#include "display/viewport_size.h"
#include "platform/gl.h"

#include <math.h>

ViewportSize g_viewportSize;

static const float FIELD_OF_VIEW = 45.0f;
static const float NEAR_PLANE = 16.0f;
static const float FAR_PLANE = 32768.0f;
// Half of a degree in radians: the tangent is taken of half the field of view.
static const double HALF_DEGREE = 0.008726646259971648;

void ResizeViewport(int width, int height)
{
    if (height <= 0)
        height = 1;
    if (width <= 0)
        width = 1;
    glViewport(0, 0, width, height);
    g_viewportSize.width = width;
    g_viewportSize.height = height;

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    SetPerspective(FIELD_OF_VIEW, (float)width / (float)height, NEAR_PLANE, FAR_PLANE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void SetPerspective(float fovDegrees, float aspect, float zNear, float zFar)
{
    double top = tan(fovDegrees * HALF_DEGREE) * zNear;
    double bottom = -top;
    double left = bottom * aspect;
    double right = top * aspect;
    glFrustum(left, right, bottom, top, zNear, zFar);
}

void InitGLState(void)
{
    glEnable(GL_TEXTURE_2D);
    // Red where the model is not drawn; depth 1.0 is what the window shape
    // and the depth snapshot take as an empty pixel.
    glClearColor(1.0f, 0.0f, 0.0f, 0.0f);
    glClearDepth(1.0);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glShadeModel(GL_SMOOTH);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
}
