// Per-frame costs of the scene on the shipped model: the lighting of one
// face (alone, with the entity placed beforehand, and with its vertices
// reached beforehand), the model's submission into an off-screen Mesa
// context, the scene update, and a whole frame of the scene including the
// rasteriser.
#include "display/viewport.h"
#include "model/frame_time.h"
#include "platform/gl.h"
#include "render/draw_entity.h"
#include "render/draw_model.h"
#include "render/entity_list.h"
#include "render/lighting.h"
#include "scene/scene.h"
#include "support/gl_test_context.h"
#include "support/model_release.h"
#include "support/render_records.h"

#include <benchmark/benchmark.h>

namespace
{

// The scene's entity and light, as UpdateScene submits them at 20 s.
Entity SceneEntity(Model *model)
{
    Entity entity = PlainEntity(model, {300, 0, 0}, {302.6f, 196.2f, 302.6f});
    entity.alphaFunc = GL_GREATER;
    entity.scale = 10.0f;
    return entity;
}

void SubmitSceneLight()
{
    PointLight light = PointLightAt({0, 0, 0}, 1.0f, 0.7f, 0.7f, 2000.0f);
    SubmitLight(&light);
}

unsigned FaceCount(const Model *model)
{
    unsigned faces = 0;
    for (const ModelObject *o = model->objects; o; o = o->next)
        if (o->faces && o->points && !(o->flags & OBJECT_HIDDEN))
            faces += ReadU16(o->faces);
    return faces;
}

// The shipped model, loaded and posed as the first frame leaves it, with the
// 640 x 480 context the target would have.
struct ShippedScene
{
    int ready = 0;
    ShippedScene()
    {
        if (!LoadModel("nimbol.3ds", &g_model) || !g_model.objects)
            return;
        if (!CreateGLTestContext(640, 480))
            return;
        ResizeViewport(640, 480);
        InitGLState();
        UpdateSceneAt(20000);
        FreeLightList();
        DrawEntityList();
        ready = 1;
    }
};

int SceneReady(benchmark::State &state)
{
    static ShippedScene scene;
    if (!scene.ready)
        state.SkipWithError("needs nimbol.3ds beside the binary and an EGL context");
    return scene.ready;
}

void BM_LightFaceOneLight(benchmark::State &state)
{
    Model none = {};
    Entity entity = SceneEntity(&none);
    SubmitSceneLight();
    Float3 p1 = {-12.0f, 30.5f, 101.0f}, p2 = {-10.5f, 41.0f, 98.0f}, p3 = {-2.0f, 33.0f, 110.0f};
    Float3 c1, c2, c3;
    for (auto _ : state)
    {
        LightFace(&entity, &p1, &p2, &p3, &c1, &c2, &c3);
        benchmark::DoNotOptimize(c1);
        benchmark::DoNotOptimize(c2);
        benchmark::DoNotOptimize(c3);
        benchmark::ClobberMemory();
    }
    FreeLightList();
}
BENCHMARK(BM_LightFaceOneLight);

// The same face with the entity's placement made beforehand, as DrawModel
// lights every face of an entity.
void BM_LightPlacedFaceOneLight(benchmark::State &state)
{
    Model none = {};
    Entity entity = SceneEntity(&none);
    SubmitSceneLight();
    Mat34 toWorld;
    EntityToWorld(&entity, &toWorld);
    Float3 p1 = {-12.0f, 30.5f, 101.0f}, p2 = {-10.5f, 41.0f, 98.0f}, p3 = {-2.0f, 33.0f, 110.0f};
    Float3 c1, c2, c3;
    for (auto _ : state)
    {
        LightPlacedFace(&toWorld, &p1, &p2, &p3, &c1, &c2, &c3);
        benchmark::DoNotOptimize(c1);
        benchmark::DoNotOptimize(c2);
        benchmark::DoNotOptimize(c3);
        benchmark::ClobberMemory();
    }
    FreeLightList();
}
BENCHMARK(BM_LightPlacedFaceOneLight);

// The same face with its vertices placed and reached by the light
// beforehand, as DrawModel does once per point for all the faces that share
// it: what is left per face is the normal, the cosines and the sums.
void BM_LightReachedFaceOneLight(benchmark::State &state)
{
    Model none = {};
    Entity entity = SceneEntity(&none);
    SubmitSceneLight();
    Mat34 toWorld;
    EntityToWorld(&entity, &toWorld);
    Float3 p[3] = {{-12.0f, 30.5f, 101.0f}, {-10.5f, 41.0f, 98.0f}, {-2.0f, 33.0f, 110.0f}};
    Float3 w[3];
    LightReach reach[3];
    for (int i = 0; i < 3; ++i)
        ReachLights(&toWorld, &p[i], &w[i], &reach[i]);
    Float3 c1, c2, c3;
    for (auto _ : state)
    {
        LightReachedFace(&w[0], &w[1], &w[2], &reach[0], &reach[1], &reach[2], &c1, &c2, &c3);
        benchmark::DoNotOptimize(c1);
        benchmark::DoNotOptimize(c2);
        benchmark::DoNotOptimize(c3);
        benchmark::ClobberMemory();
    }
    FreeLightList();
}
BENCHMARK(BM_LightReachedFaceOneLight);

// Transforms, lighting and vertex submission of every visible face, each
// iteration a new frame time; the rasteriser's work is flushed outside the
// timing.
void BM_DrawModelShipped(benchmark::State &state)
{
    if (!SceneReady(state))
        return;
    Entity entity = SceneEntity(&g_model);
    SubmitSceneLight();
    DrawEntity(&entity); // the model-view for the draws
    uint32_t time = 100000;
    for (auto _ : state)
    {
        g_frameTime = ++time;
        DrawModel(&g_model, &entity);
        state.PauseTiming();
        glFinish();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        state.ResumeTiming();
    }
    FreeLightList();
    state.counters["faces"] = FaceCount(&g_model);
    state.SetItemsProcessed(state.iterations() * FaceCount(&g_model));
}
BENCHMARK(BM_DrawModelShipped)->Unit(benchmark::kMicrosecond);

// The scene script alone: arms, scenery, one entity and one light, and the
// release of both records.
void BM_UpdateScene(benchmark::State &state)
{
    if (!SceneReady(state))
        return;
    uint32_t time = 200000;
    for (auto _ : state)
    {
        UpdateSceneAt(++time);
        FreeLightList();
        ReleaseEntityList();
    }
}
BENCHMARK(BM_UpdateScene);

// One whole frame of the scene into the target, rasterised by llvmpipe:
// update, clear, draw, release, finish.
void BM_SceneFrameRasterised(benchmark::State &state)
{
    if (!SceneReady(state))
        return;
    uint32_t time = 300000;
    for (auto _ : state)
    {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        g_brightness = 1.0f;
        UpdateSceneAt(++time);
        DrawEntityList();
        FreeLightList();
        glFinish();
    }
}
BENCHMARK(BM_SceneFrameRasterised)->Unit(benchmark::kMicrosecond);

} // namespace
