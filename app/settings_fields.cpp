// The record's checks, its defaults and its fields by name.
// Generated from app/settings_table.txt by cmake/QnSettingsTable.cmake (target
// settings-table): change the table, not this file.
#include "app/settings.h"

#include <string.h>

// LoadSettingsFile and SaveSettingsFile copy the struct as raw bytes, so its size is the file
// format. The last field starts at 1344 and takes 4 bytes, which gives 1348 with no padding at the
// end.
static_assert(sizeof(Settings) == SETTINGS_SIZE, "the settings file is 1348 bytes");
// Each offset is the one before plus that field's size: 0 + 1024 = 1024, 1024 + 256 = 1280, then
// steps of 4. A field moved, resized or inserted stops the build here instead of making existing
// settings files load into the wrong fields.
static_assert(offsetof(Settings, firstText) == 0, "firstText");
static_assert(offsetof(Settings, addressText) == 1024, "addressText");
static_assert(offsetof(Settings, port) == 1280, "port");
static_assert(offsetof(Settings, setting1284) == 1284, "setting1284");
static_assert(offsetof(Settings, setting1288) == 1288, "setting1288");
static_assert(offsetof(Settings, resolutionIndex) == 1292, "resolutionIndex");
static_assert(offsetof(Settings, colourBits) == 1296, "colourBits");
static_assert(offsetof(Settings, fullScreen) == 1300, "fullScreen");
static_assert(offsetof(Settings, limitFrameRate) == 1304, "limitFrameRate");
static_assert(offsetof(Settings, setting1308) == 1308, "setting1308");
static_assert(offsetof(Settings, setting1312) == 1312, "setting1312");
static_assert(offsetof(Settings, setting1316) == 1316, "setting1316");
static_assert(offsetof(Settings, setting1320) == 1320, "setting1320");
static_assert(offsetof(Settings, setting1324) == 1324, "setting1324");
static_assert(offsetof(Settings, setting1328) == 1328, "setting1328");
static_assert(offsetof(Settings, setting1332) == 1332, "setting1332");
static_assert(offsetof(Settings, setting1336) == 1336, "setting1336");
static_assert(offsetof(Settings, setting1340) == 1340, "setting1340");
static_assert(offsetof(Settings, setting1344) == 1344, "setting1344");

// One line a field, as in the table.
// clang-format off
const SettingsFieldInfo SETTINGS_FIELDS[] = {
    {"firstText", 0, 1024, SETTINGS_BYTES},
    {"addressText", 1024, 256, SETTINGS_TEXT},
    {"port", 1280, 4, SETTINGS_INT32},
    {"setting1284", 1284, 4, SETTINGS_INT32},
    {"setting1288", 1288, 4, SETTINGS_INT32},
    {"resolutionIndex", 1292, 4, SETTINGS_INT32},
    {"colourBits", 1296, 4, SETTINGS_INT32},
    {"fullScreen", 1300, 4, SETTINGS_INT32},
    {"limitFrameRate", 1304, 4, SETTINGS_INT32},
    {"setting1308", 1308, 4, SETTINGS_UINT32},
    {"setting1312", 1312, 4, SETTINGS_UINT32},
    {"setting1316", 1316, 4, SETTINGS_FLOAT32},
    {"setting1320", 1320, 4, SETTINGS_INT32},
    {"setting1324", 1324, 4, SETTINGS_FLOAT32},
    {"setting1328", 1328, 4, SETTINGS_INT32},
    {"setting1332", 1332, 4, SETTINGS_INT32},
    {"setting1336", 1336, 4, SETTINGS_UINT32},
    {"setting1340", 1340, 4, SETTINGS_INT32},
    {"setting1344", 1344, 4, SETTINGS_FLOAT32},
};
// clang-format on

const size_t SETTINGS_FIELD_COUNT = sizeof SETTINGS_FIELDS / sizeof SETTINGS_FIELDS[0];

// The record is all zero when this runs, so a field whose default is zero is
// left as it is.
void ApplyDefaultSettings(void)
{
    // Ten bytes are the nine characters and their NUL; the other 246 bytes of the field keep the
    // zeros from start-up.
    memcpy(g_settings.addressText, "127.0.0.1", 10);
    // The number is stored as the processor holds it, low byte first: 24123 is 0x5E3B, so the file
    // has 3B 5E 00 00 at offset 1280.
    g_settings.port = 24123;
    g_settings.setting1284 = 1;
    g_settings.setting1288 = 1;
    // resolutionIndex, fullScreen and limitFrameRate have no line here and stay 0, so without a
    // settings file RunFrame does not sleep.
    g_settings.colourBits = 32;
    // Float fields reach the file as their IEEE bits: 10.0f is 0x41200000, which would read as
    // 1092616192 if the field's kind were taken for an integer.
    g_settings.setting1316 = 10.0f;
    g_settings.setting1320 = 1;
    g_settings.setting1324 = 1000.0f;
    g_settings.setting1328 = 1;
    g_settings.setting1332 = 1;
    g_settings.setting1340 = 50;
    g_settings.setting1344 = 0.5f;
}
