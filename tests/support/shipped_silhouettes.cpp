/*
 * Draws scene frames off screen and collects their depth buffers. The model must be loaded before
 * the scene is updated, and each frame is read back while the context still exists.
 */
#include "shipped_silhouettes.h"

#include "display/viewport.h"
#include "gl_test_context.h"
#include "model_release.h"
#include "platform/gl.h"
#include "render/draw_entity.h"
#include "render/entity_list.h"
#include "scene/scene.h"

std::vector<DepthImage> ShippedModelDepthImages(int count)
{
    std::vector<DepthImage> images;
    // A model that was already loaded belongs to the caller; only one loaded here is released at
    // the end.
    int loaded = g_model.objects != 0;
    if (!loaded && !LoadModel("nimbol.3ds", &g_model))
        return images;
    if (CreateGLTestContext(640, 480))
    {
        ResizeViewport(640, 480);
        InitGLState();
        for (int i = 0; i < count; i++)
        {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            g_brightness = 1.0f;
            // Times are in milliseconds: frame 0 is at 20000, frame 4 at 21000.
            UpdateSceneAt(20000 + 250 * (uint32_t)i);
            DrawEntityList();
            FreeLightList();
            DepthImage image;
            image.width = 640;
            image.height = 480;
            image.depth.resize(640 * 480);
            // OpenGL returns the bottom row first.
            glReadPixels(0, 0, 640, 480, GL_DEPTH_COMPONENT, GL_FLOAT, image.depth.data());
            images.push_back(image);
        }
        DestroyGLTestContext();
    }
    if (!loaded)
        ReleaseModel(&g_model);
    return images;
}
