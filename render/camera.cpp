/*
 * Defines the single shared camera pose, zeroed by static storage.
 */
#include "render/camera.h"

Camera g_camera;
