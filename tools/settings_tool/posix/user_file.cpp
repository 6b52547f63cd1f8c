/*
 * Works out the default settings path from the environment without touching the disk, and makes
 * the folders leading to it as a separate step, so that merely showing the settings creates
 * nothing.
 */
#include "../user_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

const char *const USER_FILE_WHERE =
    "quorblenimbol.cfg in\n$XDG_DATA_HOME/quorblenimbol, or ~/.local/share/quorblenimbol";

// A relative XDG_DATA_HOME is ignored, as the XDG base directory rules say.
int DefaultSettingsPath(std::string *path)
{
    const char *data = getenv("XDG_DATA_HOME");
    if (data && data[0] == '/')
    {
        *path = std::string(data) + "/quorblenimbol/quorblenimbol.cfg";
        return 1;
    }
    const char *home = getenv("HOME");
    if (!home || home[0] != '/')
        return 0;
    *path = std::string(home) + "/.local/share/quorblenimbol/quorblenimbol.cfg";
    return 1;
}

int MakeUserFolder(const std::string &path)
{
    // Starting at 1 skips the root slash, which would give an empty folder name. The file name
    // after the last slash is never made: /a/b/c.cfg tries /a, then /a/b.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1))
    {
        std::string folder = path.substr(0, slash);
        struct stat status;
        if (stat(folder.c_str(), &status) != 0 && mkdir(folder.c_str(), 0755) != 0)
        {
            fprintf(stderr, "quorblenimbol-settings: cannot make the folder '%s'\n",
                    folder.c_str());
            return 0;
        }
    }
    return 1;
}
