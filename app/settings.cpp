// The settings file: the record's bytes, no header, no version.
#include "app/settings.h"

#include "app/run_state.h"
#include "platform/crt_file.h"
#include "platform/path_separator.h"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

static_assert(sizeof(Settings) == SETTINGS_SIZE, "the settings file is 1348 bytes");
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

Settings g_settings;

enum
{
    SETTINGS_PATH_SIZE = 1024
};

// The working directory joined with the file name; 0 when the path would not
// fit its buffer (a working directory longer than 1005 characters).
static int BuildSettingsPath(char *path)
{
    int length = snprintf(path, SETTINGS_PATH_SIZE, "%s" PATH_SEPARATOR "%s", g_workingDirectory,
                          "quorblenimbol.cfg");
    return length >= 0 && length < SETTINGS_PATH_SIZE;
}

int LoadSettings(void)
{
    char path[SETTINGS_PATH_SIZE];
    if (!BuildSettingsPath(path))
        return 0;
    return LoadSettingsFile(path);
}

int LoadSettingsFile(const char *path)
{
    int fd = _open(path, _O_RDONLY | _O_BINARY, _S_IREAD);
    if (fd < 0)
        return 0;
    // A short file fills the start of the record; what it held is used as is.
    _read(fd, &g_settings, SETTINGS_SIZE);
    _close(fd);
    return 1;
}

void ApplyDefaultSettings(void)
{
    memcpy(g_settings.addressText, "127.0.0.1", 10);
    g_settings.port = 24123;
    g_settings.setting1284 = 1;
    g_settings.setting1288 = 1;
    g_settings.resolutionIndex = 0;
    g_settings.colourBits = 32;
    g_settings.fullScreen = 0;
    g_settings.limitFrameRate = 0;
    g_settings.setting1308 = 0;
    g_settings.setting1312 = 0;
    g_settings.setting1316 = 10.0f;
    g_settings.setting1320 = 1;
    g_settings.setting1324 = 1000.0f;
    g_settings.setting1328 = 1;
    g_settings.setting1332 = 1;
    g_settings.setting1340 = 50;
    g_settings.setting1344 = 0.5f;
}

int SaveSettings(void)
{
    char path[SETTINGS_PATH_SIZE];
    if (!BuildSettingsPath(path))
        return 0;
    return SaveSettingsFile(path);
}

int SaveSettingsFile(const char *path)
{
    // No truncation: a longer file keeps its bytes after the record.
    int fd = _open(path, _O_WRONLY | _O_CREAT | _O_BINARY, _S_IWRITE);
    if (fd < 0)
        return 0;
    int written = _write(fd, &g_settings, SETTINGS_SIZE);
    int closed = _close(fd);
    return written == SETTINGS_SIZE && closed == 0;
}
