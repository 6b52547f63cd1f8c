/*
 * Writes the input out as the settings file, loads it into the global g_settings and compares the
 * record, then saves and compares the file on disk, then loads once more. Each load starts from a
 * zeroed record, so nothing left by an earlier input can hide a fault.
 */
#include "settings_round_trip.h"

#include "fuzz_check.h"

#include "app/run_state.h"
#include "app/settings.h"

#include <stdio.h>
#include <string.h>

#include <vector>

static const char *SettingsPath(void)
{
    // The 32 spare bytes take "/quorblenimbol.cfg" and its terminator, 19 bytes.
    static char path[WORKING_DIRECTORY_SIZE + 32];
    // The path is empty only before the first call, so the folder is set up once.
    if (!path[0])
    {
        // LoadSettings and SaveSettings take no path, so the folder must be set before either
        // runs.
        snprintf(g_workingDirectory, sizeof g_workingDirectory, "%s", FuzzScratchFolder());
        snprintf(path, sizeof path, "%s/quorblenimbol.cfg", g_workingDirectory);
    }
    return path;
}

static const size_t RECORD_SIZE = SETTINGS_SIZE;

void CheckSettingsRoundTrip(const uint8_t *data, size_t size)
{
    const char *path = SettingsPath();
    FUZZ_CHECK(FuzzWriteFile(path, data, size), "could not write %s", path);

    // Start-up zeroes the record before it loads the file.
    memset(&g_settings, 0, sizeof g_settings);
    FUZZ_CHECK(LoadSettings() == 1, "a settings file of %zu bytes did not load", size);

    // Zero-filled, so a 10-byte file expects its 10 bytes and then 1338 zeros.
    unsigned char expected[SETTINGS_SIZE] = {};
    size_t head = size < RECORD_SIZE ? size : RECORD_SIZE;
    memcpy(expected, data, head);
    const unsigned char *record = (const unsigned char *)&g_settings;
    for (size_t i = 0; i < SETTINGS_SIZE; ++i)
        FUZZ_CHECK(record[i] == expected[i], "record byte %zu is %u after loading, not %u", i,
                   record[i], expected[i]);

    FUZZ_CHECK(SaveSettings() == 1, "the settings file of %zu bytes was not written", size);

    // Saving fills up a short file and never cuts a long one: 10 bytes become 1348, 2000 stay
    // 2000.
    size_t wantLength = size > RECORD_SIZE ? size : RECORD_SIZE;
    // The extra byte of room lets a file that grew too long show in the length.
    std::vector<unsigned char> file(wantLength + 1);
    long length = FuzzReadFile(path, file.data(), file.size());
    FUZZ_CHECK(length == (long)wantLength, "the file is %ld bytes after saving, not %zu", length,
               wantLength);
    for (size_t i = 0; i < SETTINGS_SIZE; ++i)
        FUZZ_CHECK(file[i] == expected[i], "file byte %zu is %u after saving, not %u", i, file[i],
                   expected[i]);
    for (size_t i = SETTINGS_SIZE; i < size; ++i)
        FUZZ_CHECK(file[i] == data[i], "file byte %zu past the record changed from %u to %u", i,
                   data[i], file[i]);

    // What was written reads back as the same record.
    memset(&g_settings, 0, sizeof g_settings);
    FUZZ_CHECK(LoadSettings() == 1, "the saved settings file did not load");
    FUZZ_CHECK(memcmp(&g_settings, expected, SETTINGS_SIZE) == 0,
               "the saved file reads back as another record");
}

static int registered = RegisterFuzzCheck("settings", CheckSettingsRoundTrip);
