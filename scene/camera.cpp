/*
 * Holds the shared viewpoint from which UpdateSceneAt places model and light.
 */
#include "scene/camera.h"

Camera g_camera;
