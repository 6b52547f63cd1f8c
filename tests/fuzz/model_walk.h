// Bytes as a model file -> LoadModel -> every lookup -> the transforms of
// every object, without and with overrides -> the face walk of DrawModel.
// Nothing may be read outside the image, no hierarchy may loop forever, and
// the drawing must stay one balanced batch of whole triangles.
#pragma once
#include <stddef.h>
#include <stdint.h>

void CheckModelWalk(const uint8_t *data, size_t size);
