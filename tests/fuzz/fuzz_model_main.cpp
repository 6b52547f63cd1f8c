// libFuzzer entry: bytes as the model file.
#include "model_walk.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CheckModelWalk(data, size);
    return 0;
}
