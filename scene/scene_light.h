// The scene's one light: where it stands (at the viewer, g_camera's position,
// placed every frame by UpdateScene), its colour and how far it reaches. The
// model preview lights its pictures with the same values.
#pragma once

static const float SCENE_LIGHT_COLOUR[3] = {1.0f, 0.7f, 0.7f};
static const float SCENE_LIGHT_RANGE = 2000.0f;
