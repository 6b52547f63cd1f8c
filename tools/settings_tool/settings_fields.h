// The fields of the settings record by name, for the settings tool: what
// kind each is, how its value is shown and how a new value is read.
#pragma once
#include "app/settings.h"

#include <stddef.h>
#include <string>

enum FieldKind
{
    FIELD_TEXT,   // NUL-ended characters within the field
    FIELD_INT32,  // signed 32-bit integer
    FIELD_UINT32, // a 32-bit value, shown unsigned
    FIELD_FLOAT32 // IEEE single precision
};

struct SettingsField
{
    const char *name;
    size_t offset;
    size_t size;
    FieldKind kind;
};

extern const SettingsField g_settingsFields[];
extern const size_t g_settingsFieldCount;

// The field of that name, or null.
const SettingsField *FindSettingsField(const char *name);

// The field's value in `record` as text: a text field's characters up to its
// NUL (a byte below 0x20, 0x7F and up, or a backslash as \xNN), a number
// in decimal (a float with enough digits to read back the same bits).
std::string FormatSettingsField(const Settings &record, const SettingsField &field);

// Reads `text` as the field's new value into `record`. A text field takes
// the characters as they are, a \xNN as the byte it names (what
// FormatSettingsField prints reads back), and zeroes the rest of the field. 1 on success;
// 0 when the text does not parse or the value does not fit, with the reason
// in `error` and the record unchanged.
int ParseSettingsField(const SettingsField &field, const char *text, Settings *record,
                       std::string *error);
