// The values of the settings record's fields as the settings tool shows and
// reads them. The fields themselves (name, offset, size, kind) are the
// program's own table, SETTINGS_FIELDS (app/settings_record.h).
#pragma once
#include "app/settings.h"

#include <string>

// The field of that name, or null.
const SettingsFieldInfo *FindSettingsField(const char *name);

// The field's value in `record` as text: a text field's characters up to its
// NUL (a byte below 0x20, 0x7F and up, or a backslash as \xNN), a number
// in decimal (a float with enough digits to read back the same bits).
std::string FormatSettingsField(const Settings &record, const SettingsFieldInfo &field);

// Reads `text` as the field's new value into `record`. A text field takes
// the characters as they are, a \xNN as the byte it names (what
// FormatSettingsField prints reads back), and zeroes the rest of the field. 1 on success;
// 0 when the text does not parse or the value does not fit, with the reason
// in `error` and the record unchanged.
int ParseSettingsField(const SettingsFieldInfo &field, const char *text, Settings *record,
                       std::string *error);
