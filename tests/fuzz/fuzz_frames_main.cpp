// libFuzzer entry: bytes as a run of frames for the window's shape.
#include "frame_shape_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CheckFrameShapes(data, size);
    return 0;
}
