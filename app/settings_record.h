// The settings record: the raw image of the settings file, every field's
// offset checked in app/settings_fields.cpp.
// Generated from app/settings_table.txt by cmake/QnSettingsTable.cmake (target
// settings-table): change the table, not this file.
#pragma once
#include <stddef.h>
#include <stdint.h>

struct Settings
{
    // carried through
    char firstText[1024];
    // carried through
    char addressText[256];
    // carried through
    int32_t port;
    // carried through
    int32_t setting1284;
    // carried through
    int32_t setting1288;
    // carried through; the window size does not depend on it
    int32_t resolutionIndex;
    // carried through; the window always uses 32 colour bits
    int32_t colourBits;
    // carried through; the window is never full screen
    int32_t fullScreen;
    // not 0: the toy sleeps 10 ms after every frame
    int32_t limitFrameRate;
    // carried through
    uint32_t setting1308;
    // carried through
    uint32_t setting1312;
    // carried through
    float setting1316;
    // carried through
    int32_t setting1320;
    // carried through
    float setting1324;
    // carried through
    int32_t setting1328;
    // carried through
    int32_t setting1332;
    // carried through
    uint32_t setting1336;
    // carried through
    int32_t setting1340;
    // carried through
    float setting1344;
};

enum
{
    SETTINGS_SIZE = 1348
};

// How a field's bytes are read.
enum SettingsFieldKind
{
    SETTINGS_BYTES,  // bytes, shown as text up to the first NUL
    SETTINGS_TEXT,   // characters ended by a NUL within the field
    SETTINGS_INT32,  // signed 32-bit integer
    SETTINGS_UINT32, // a 32-bit value, shown unsigned
    SETTINGS_FLOAT32 // IEEE single precision
};

struct SettingsFieldInfo
{
    const char *name;
    size_t offset;
    size_t size;
    SettingsFieldKind kind;
};

// Every field of the record, in file order.
extern const SettingsFieldInfo SETTINGS_FIELDS[];
extern const size_t SETTINGS_FIELD_COUNT;
