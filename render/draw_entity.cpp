// Entity drawing: view and entity transforms, render options, release.
#include "render/draw_entity.h"

#include "platform/gl.h"
#include "render/draw_model.h"
#include "render/camera.h"

#include <stdlib.h>

float g_brightness;

// With the camera at rest this is a quarter turn about the eye's +Y: world +X
// looks ahead (eye -Z), world +Y is to the left, world +Z up. A world point
// (x, y, z) is the GL point (x, z, -y).
static void LoadViewTransform(void)
{
    glLoadIdentity();
    glRotatef(g_camera.pitch, -1.0f, 0.0f, 0.0f);
    glRotatef(g_camera.yaw - 90.0f, 0.0f, -1.0f, 0.0f);
    glRotatef(g_camera.roll, 0.0f, 0.0f, 1.0f);
    glTranslatef(-g_camera.position.x, -g_camera.position.z, g_camera.position.y);
}

// The extra 90 degrees about -X stand the model's Z-up axes into GL's Y-up.
static void MultiplyEntityTransform(const Entity *entity)
{
    glTranslatef(entity->position.x, entity->position.z, -entity->position.y);
    glRotatef(entity->angles.x + 90.0f, -1.0f, 0.0f, 0.0f);
    glRotatef(entity->angles.z, 0.0f, 1.0f, 0.0f);
    glRotatef(entity->angles.y, 0.0f, 0.0f, 1.0f);
}

static void ApplyRenderOptions(const Entity *entity)
{
    if (entity->noDepthWrite)
        glDepthMask(GL_FALSE);
    if (entity->blendSrc != -1)
    {
        int destination = entity->blendDst == -1 ? entity->blendSrc : entity->blendDst;
        glBlendFunc((GLenum)entity->blendSrc, (GLenum)destination);
        glEnable(GL_BLEND);
    }
    if (entity->alphaFunc != -1)
    {
        glAlphaFunc((GLenum)entity->alphaFunc, 0.0f);
        glEnable(GL_ALPHA_TEST);
    }
}

// Each option the entity asked for is put back to the program's default;
// the blend and alpha functions keep the entity's values.
static void RevokeRenderOptions(const Entity *entity)
{
    if (entity->blendSrc != -1)
        glDisable(GL_BLEND);
    if (entity->alphaFunc != -1)
        glDisable(GL_ALPHA_TEST);
    if (entity->noDepthWrite)
        glDepthMask(GL_TRUE);
}

void DrawEntity(const Entity *entity)
{
    LoadViewTransform();
    MultiplyEntityTransform(entity);
    ApplyRenderOptions(entity);
    DrawModel(entity->model, entity);
    glColor4f(g_brightness, g_brightness, g_brightness, 1.0f);
    RevokeRenderOptions(entity);
}

// The records behind an entity are drawn before it: the entity submitted last
// comes first. Each record is released as soon as it is drawn.
static void DrawAndReleaseChain(Entity *entity)
{
    if (!entity)
        return;
    DrawAndReleaseChain(entity->next);
    DrawEntity(entity);
    free(entity);
}

void DrawEntityList(void)
{
    DrawAndReleaseChain(g_entityList);
    g_entityList = 0;
}
