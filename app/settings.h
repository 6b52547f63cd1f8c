// The settings record: a raw 1348-byte image of the settings file
// "quorblenimbol.cfg" in the working directory, read at start-up and written
// back at a normal exit. Only limitFrameRate changes what the program does;
// every other field is carried from the file back into it unchanged. The
// fields, their defaults and the checks of their offsets come from the one
// table app/settings_table.txt.
#pragma once
#include "app/settings_record.h"

// Zeroed by start-up, then filled by LoadSettings or ApplyDefaultSettings;
// nothing else writes it. The main loop reads limitFrameRate.
extern Settings g_settings;

// 1 when the settings file opened (whatever it then held), 0 otherwise.
// A file shorter than the record fills only its start.
int LoadSettings(void);
// Gives the record its defaults (the table's); expects it all zero, as
// start-up leaves it. In app/settings_fields.cpp.
void ApplyDefaultSettings(void);
// 1 when the whole record was written to the settings file, 0 otherwise.
// An existing file is overwritten from its start, not truncated; a missing
// one is made only with the whole record in it (on a failure no file, not
// even an empty one, is left; "quorblenimbol.cfg.new" is the name it is
// written under first).
int SaveSettings(void);

// The same reads and writes on a file named by its path (the settings tool
// edits a file of its user's choice); the results as above.
int LoadSettingsFile(const char *path);
int SaveSettingsFile(const char *path);
