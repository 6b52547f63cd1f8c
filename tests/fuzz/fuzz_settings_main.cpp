// libFuzzer entry: bytes as the settings file.
#include "settings_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    CheckSettingsRoundTrip(data, size);
    return 0;
}
