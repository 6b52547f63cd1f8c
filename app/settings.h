// The settings record: a raw 1348-byte image of the settings file
// "quorblenimbol.cfg" in the working directory, read at start-up and written
// back at a normal exit. Only limitFrameRate changes what the program does;
// every other field is carried from the file back into it unchanged.
#pragma once
#include <stdint.h>

struct Settings
{
    char firstText[1024];
    char addressText[256]; // NUL-terminated
    int32_t port;
    int32_t setting1284;
    int32_t setting1288;
    int32_t resolutionIndex; // the window size does not depend on it
    int32_t colourBits;      // the window always uses 32
    int32_t fullScreen;      // the window is never full screen
    int32_t limitFrameRate;  // non-zero: sleep 10 ms after every frame
    uint32_t setting1308;
    uint32_t setting1312;
    float setting1316;
    int32_t setting1320;
    float setting1324;
    int32_t setting1328;
    int32_t setting1332;
    uint32_t setting1336;
    int32_t setting1340;
    float setting1344;
};

enum
{
    SETTINGS_SIZE = 1348
};

// Zeroed by start-up, then filled by LoadSettings or ApplyDefaultSettings;
// nothing else writes it. The main loop reads limitFrameRate.
extern Settings g_settings;

// 1 when the settings file opened (whatever it then held), 0 otherwise.
// A file shorter than the record fills only its start.
int LoadSettings(void);
// Gives the record its defaults; expects it all zero, as start-up leaves it.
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
