// Bytes as a settings file -> LoadSettings -> SaveSettings: the record takes
// the file's first 1348 bytes (the rest zero), the file gets the record back
// and keeps every byte after it.
#pragma once
#include <stddef.h>
#include <stdint.h>

void CheckSettingsRoundTrip(const uint8_t *data, size_t size);
