// The scene script: everything it does follows from the frame time alone.
#include "scene/scene.h"
#include "scene/scene_light.h"

#include "model/frame_time.h"
#include "platform/gl.h"
#include "platform/win_kernel.h"
#include "render/entity_list.h"
#include "render/camera.h"

#include <math.h>

Model g_model;

// The scene's entity, filled anew every frame; the list keeps a copy.
static Entity sceneEntity;

// The rates are single-precision constants: over a long uptime their
// difference from the decimal value shows in the phase.
static const float ARM_SWING_RATE = 0.001f;     // radians per millisecond
static const float ARM_SWING_AMPLITUDE = 50.0f; // degrees
static const float TUMBLE_RATE = 0.00005f;      // radians per millisecond
static const float TUMBLE_AMPLITUDE = 360.0f;   // degrees
static const float MODEL_OFFSET = 300.0f;       // ahead of the camera, along x
static const float MODEL_SCALE = 10.0f;

static const char *const ARM_NAMES[] = {"L Arm_Uppr", "R Arm_Uppr"};
static const char *const SCENERY_NAMES[] = {"ground", "ball", "ball01", "ball02", "bench"};

// Both arms take the same turn about +y and so swing together. The object
// of the file's first node has no pivot reference and never swings.
static void SwingArm(const char *name, double t)
{
    ModelObject *arm = FindObject(name, &g_model);
    if (!arm || !arm->pivot)
        return;
    Float3 angles = {(float)(sin(t * ARM_SWING_RATE) * ARM_SWING_AMPLITUDE), 0.0f, 0.0f};
    AxisBasis basis;
    AnglesToAxisBasis(&angles, &basis);
    Mat34 swing;
    BasisMatrix(&basis, &ZeroVector, &swing);
    SetObjectOverride(&g_model, name, &swing);
}

static void HideScenery(void)
{
    for (unsigned i = 0; i < sizeof SCENERY_NAMES / sizeof SCENERY_NAMES[0]; ++i)
        SetObjectHidden(&g_model, SCENERY_NAMES[i], 0);
}

static void SubmitModel(double t)
{
    double tumble = t * TUMBLE_RATE;
    sceneEntity.position.x = g_camera.position.x + MODEL_OFFSET;
    sceneEntity.position.y = g_camera.position.y;
    sceneEntity.position.z = g_camera.position.z;
    sceneEntity.angles.x = (float)(TUMBLE_AMPLITUDE * sin(tumble));
    sceneEntity.angles.y = (float)(TUMBLE_AMPLITUDE * cos(tumble));
    sceneEntity.angles.z = (float)(TUMBLE_AMPLITUDE * sin(tumble));
    sceneEntity.blendSrc = -1;
    sceneEntity.blendDst = -1;
    sceneEntity.alphaFunc = GL_GREATER;
    sceneEntity.noDepthWrite = 0;
    sceneEntity.texture = -1;
    sceneEntity.model = &g_model;
    sceneEntity.scale = MODEL_SCALE;
    SubmitEntity(&sceneEntity);
}

static void SubmitSceneLight(void)
{
    PointLight light = {};
    light.position = g_camera.position;
    light.colour[0] = SCENE_LIGHT_COLOUR[0];
    light.colour[1] = SCENE_LIGHT_COLOUR[1];
    light.colour[2] = SCENE_LIGHT_COLOUR[2];
    light.range = SCENE_LIGHT_RANGE;
    SubmitLight(&light);
}

void UpdateSceneAt(uint32_t frameTime)
{
    g_frameTime = frameTime;
    double t = (double)frameTime; // exact: every 32-bit count fits a double
    for (unsigned i = 0; i < sizeof ARM_NAMES / sizeof ARM_NAMES[0]; ++i)
        SwingArm(ARM_NAMES[i], t);
    HideScenery();
    SubmitModel(t);
    SubmitSceneLight();
}

void UpdateScene(void)
{
    UpdateSceneAt(GetTickCount());
}
