// The frame render and its presentation in the window.
#include "render/render_frame.h"

#include "display/gl_window.h"
#include "display/offscreen_target.h"
#include "display/viewport_size.h"
#include "display/window_shape.h"
#include "platform/gl.h"
#include "render/draw_entity.h"
#include "render/entity_list.h"

static const GLbitfield ALL_BUFFERS =
    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

void BeginOrtho2D(void)
{
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, g_viewportSize.width, g_viewportSize.height, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
}

void EndOrtho2D(void)
{
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The window's top row (y = 0) takes the target's top row (t = H).
void PresentOffscreenTarget(void)
{
    const float w = (float)g_viewportSize.width;
    const float h = (float)g_viewportSize.height;
    glColor4f(1, 1, 1, 1);
    glDisable(GL_TEXTURE_2D);
    glEnable(GL_TEXTURE_RECTANGLE_NV);
    glBindTexture(GL_TEXTURE_RECTANGLE_NV, (GLuint)g_offscreenTarget.texture);
    g_pbufferEntryPoints.bindTexImage(g_offscreenTarget.pbuffer, WGL_FRONT_LEFT_ARB);

    glDisable(GL_DEPTH_TEST);
    BeginOrtho2D();
    glBegin(GL_QUADS);
    glTexCoord2f(0, h);
    glVertex2f(0, 0);
    glTexCoord2f(0, 0);
    glVertex2f(0, h);
    glTexCoord2f(w, 0);
    glVertex2f(w, h);
    glTexCoord2f(w, h);
    glVertex2f(w, 0);
    glEnd();
    EndOrtho2D();
    glEnable(GL_DEPTH_TEST);

    g_pbufferEntryPoints.releaseTexImage(g_offscreenTarget.pbuffer, WGL_FRONT_LEFT_ARB);
    glDisable(GL_TEXTURE_RECTANGLE_NV);
    glEnable(GL_TEXTURE_2D);
}

void RenderFrame(void)
{
    glClear(ALL_BUFFERS);
    if (g_offscreenTarget.texture == -1)
        return;

    // A lost target is made anew, and this frame draws nothing more: its
    // entities stay listed and are drawn with the next frame's.
    int lost = 0;
    g_pbufferEntryPoints.queryPbuffer(g_offscreenTarget.pbuffer, WGL_PBUFFER_LOST_ARB, &lost);
    if (lost)
    {
        CreateOffscreenTarget();
        return;
    }

    wglMakeCurrent(g_offscreenTarget.dc, g_offscreenTarget.context);
    glClear(ALL_BUFFERS);
    g_brightness = 1.0f;
    glColor4f(1, 1, 1, 1);
    DrawEntityList();
    FreeLightList();
    UpdateWindowShape();

    wglMakeCurrent(g_glWindow.dc, g_glWindow.context);
    PresentOffscreenTarget();
}
