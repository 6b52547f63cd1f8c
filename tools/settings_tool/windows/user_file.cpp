#include "../user_file.h"

#include <windows.h>

const char *const USER_FILE_WHERE = "quorblenimbol.cfg beside this tool,\nin the program's folder";

// The folder of the running executable, from its own module name.
int DefaultSettingsPath(std::string *path)
{
    char name[MAX_PATH];
    DWORD length = GetModuleFileNameA(NULL, name, sizeof name);
    if (length == 0 || length >= sizeof name)
        return 0;
    std::string module(name, length);
    size_t slash = module.find_last_of("\\/");
    if (slash == std::string::npos)
        return 0;
    *path = module.substr(0, slash + 1) + "quorblenimbol.cfg";
    return 1;
}

// The program's folder is there whenever the tool is.
int MakeUserFolder(const std::string &)
{
    return 1;
}
