// libFuzzer entry: bytes as a small depth image with its size and row span.
#include "shape_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CheckShape(data, size);
    return 0;
}
