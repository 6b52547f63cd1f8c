// The settings file: the record's bytes, no header, no version.
#include "app/settings.h"

#include "app/run_state.h"
#include "platform/crt_file.h"
#include "platform/path_separator.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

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

int SaveSettings(void)
{
    char path[SETTINGS_PATH_SIZE];
    if (!BuildSettingsPath(path))
        return 0;
    return SaveSettingsFile(path);
}

// A new file is written under a name of its own and given the settings
// file's name only once it holds the whole record: a write that fails (a
// full disk) or a run ended between the open and the write leaves no empty
// settings file behind, which the next start would read as all zeros
// instead of falling back to the defaults.
static int CreateSettingsFile(const char *path)
{
    char temporary[SETTINGS_PATH_SIZE + 8];
    snprintf(temporary, sizeof temporary, "%s.new", path);
    int fd = _open(temporary, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IWRITE);
    if (fd < 0)
        return 0;
    int written = _write(fd, &g_settings, SETTINGS_SIZE);
    int closed = _close(fd);
    if (written == SETTINGS_SIZE && closed == 0 && rename(temporary, path) == 0)
        return 1;
    remove(temporary);
    return 0;
}

int SaveSettingsFile(const char *path)
{
    // An existing file is written in place, without truncation: a longer file
    // keeps its bytes after the record.
    int fd = _open(path, _O_WRONLY | _O_BINARY);
    if (fd < 0)
        return errno == ENOENT && CreateSettingsFile(path);
    int written = _write(fd, &g_settings, SETTINGS_SIZE);
    int closed = _close(fd);
    return written == SETTINGS_SIZE && closed == 0;
}
