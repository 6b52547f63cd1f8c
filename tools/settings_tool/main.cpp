// quorblenimbol-settings [--defaults] [--set NAME=VALUE]... [FILE] | --version
//
// Shows or changes the toy's settings file (default: quorblenimbol.cfg in
// the per-user folder that the launcher uses) through the toy's own record
// and file calls. With no option it prints every field as NAME=VALUE. With
// --set it changes fields and writes the record back in place: the file is
// never truncated, and bytes past the record stay as they are. --defaults
// starts from the toy's defaults instead of the file. Without FILE, the
// per-user folder is made when it is not there yet.
//
// Every name and value is checked before the file is touched; on any error
// the file keeps its bytes and the tool exits with 1 (2 for wrong use).
#include "app/settings.h"
#include "field_values.h"
#include "user_file.h"

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

struct Request
{
    std::string path;
    bool defaultPath = false; // no FILE given: the per-user folder's file
    bool defaults = false;
    std::vector<const char *> assignments; // NAME=VALUE, in order
};

// ---- Command line -----------------------------------------------------------

static void PrintUsage(FILE *out)
{
    fprintf(out,
            "usage: quorblenimbol-settings [--defaults] [--set NAME=VALUE]... [FILE]\n"
            "       quorblenimbol-settings --help | --version\n"
            "FILE: the settings file (default: %s)\n"
            "names:",
            USER_FILE_WHERE);
    for (size_t i = 0; i < SETTINGS_FIELD_COUNT; ++i)
        fprintf(out, "%s%s", i % 6 == 0 ? "\n  " : " ", SETTINGS_FIELDS[i].name);
    fprintf(out, "\n");
}

enum ArgumentsResult
{
    ARGUMENTS_OK,
    ARGUMENTS_WRONG,
    ARGUMENTS_HELP,
    ARGUMENTS_VERSION,
    ARGUMENTS_NO_HOME // no FILE, and no folder of the user's to look in
};

// Says which argument is wrong, for the usage that follows.
static ArgumentsResult WrongArgument(const char *what, const char *argument)
{
    fprintf(stderr, "quorblenimbol-settings: %s '%s'\n", what, argument);
    return ARGUMENTS_WRONG;
}

static ArgumentsResult ParseArguments(int argc, char **argv, Request *request)
{
    bool files = false, onlyFiles = false;
    for (int i = 1; i < argc; ++i)
    {
        const char *argument = argv[i];
        bool option = !onlyFiles && argument[0] == '-';
        if (option && strcmp(argument, "--help") == 0)
            return ARGUMENTS_HELP;
        if (option && strcmp(argument, "--version") == 0)
            return ARGUMENTS_VERSION;
        if (option && strcmp(argument, "--") == 0)
            onlyFiles = true;
        else if (option && strcmp(argument, "--defaults") == 0)
            request->defaults = true;
        else if (option && strcmp(argument, "--set") == 0 && i + 1 < argc)
            request->assignments.push_back(argv[++i]);
        else if (option && strcmp(argument, "--set") == 0)
            return WrongArgument("NAME=VALUE missing after", argument);
        else if (option)
            return WrongArgument("unknown option", argument);
        else if (files)
            return WrongArgument("one FILE only; a second one:", argument);
        else
        {
            request->path = argument;
            files = true;
        }
    }
    request->defaultPath = !files;
    return files || DefaultSettingsPath(&request->path) ? ARGUMENTS_OK : ARGUMENTS_NO_HOME;
}

// ---- Changes ----------------------------------------------------------------

// Applies NAME=VALUE to `record`; 0 with a message when it cannot.
static int ApplyAssignment(const char *assignment, Settings *record)
{
    const char *equals = strchr(assignment, '=');
    std::string name(assignment, equals ? (size_t)(equals - assignment) : strlen(assignment));
    const SettingsFieldInfo *field = FindSettingsField(name.c_str());
    if (!equals || !field)
    {
        fprintf(stderr, "quorblenimbol-settings: %s '%s' (see --help for the names)\n",
                equals ? "no setting named" : "expected NAME=VALUE, not",
                equals ? name.c_str() : assignment);
        return 0;
    }
    std::string error;
    if (!ParseSettingsField(*field, equals + 1, record, &error))
    {
        fprintf(stderr, "quorblenimbol-settings: %s: '%s' is %s\n", field->name, equals + 1,
                error.c_str());
        return 0;
    }
    return 1;
}

static int ApplyAssignments(const Request &request, Settings *record)
{
    for (const char *assignment : request.assignments)
        if (!ApplyAssignment(assignment, record))
            return 0;
    return 1;
}

// ---- The file ---------------------------------------------------------------

// 1 when the path is a regular file, 0 when there is nothing there, -1 (with
// a message) for anything else: a folder, a pipe, a device.
static int SettingsFileKind(const std::string &path)
{
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return 0;
    if (S_ISREG(status.st_mode))
        return 1;
    fprintf(stderr, "quorblenimbol-settings: '%s' is %s, not a settings file\n", path.c_str(),
            S_ISDIR(status.st_mode) ? "a folder" : "not a regular file");
    return -1;
}

// Fills the program's record as the toy's start-up would: from the file,
// or the defaults when there is none (or when asked for them).
static int LoadRecord(const Request &request, int kind)
{
    memset(&g_settings, 0, sizeof g_settings);
    if (kind == 1 && !request.defaults && !LoadSettingsFile(request.path.c_str()))
    {
        fprintf(stderr, "quorblenimbol-settings: cannot read '%s'\n", request.path.c_str());
        return 0;
    }
    if (kind == 0 || request.defaults)
        ApplyDefaultSettings();
    return 1;
}

static void PrintRecord(const Settings &record)
{
    for (size_t i = 0; i < SETTINGS_FIELD_COUNT; ++i)
        printf("%s=%s\n", SETTINGS_FIELDS[i].name,
               FormatSettingsField(record, SETTINGS_FIELDS[i]).c_str());
}

// ---- Entry ------------------------------------------------------------------

int main(int argc, char **argv)
{
    Request request;
    switch (ParseArguments(argc, argv, &request))
    {
    case ARGUMENTS_OK:
        break;
    case ARGUMENTS_HELP:
        PrintUsage(stdout);
        return 0;
    case ARGUMENTS_VERSION:
        printf("quorblenimbol-settings %s\n", QN_VERSION);
        return 0;
    case ARGUMENTS_WRONG:
        PrintUsage(stderr);
        return 2;
    case ARGUMENTS_NO_HOME:
        fprintf(stderr,
                "quorblenimbol-settings: no FILE given, and HOME is not an absolute path\n");
        return 1;
    }
    int kind = SettingsFileKind(request.path);
    if (kind < 0 || !LoadRecord(request, kind))
        return 1;
    if (!ApplyAssignments(request, &g_settings))
        return 1;
    bool writing = request.defaults || !request.assignments.empty();
    if (!writing)
    {
        if (kind == 0)
            fprintf(stderr,
                    "quorblenimbol-settings: no file '%s'; the toy would use these defaults\n",
                    request.path.c_str());
        PrintRecord(g_settings);
        return fflush(stdout) == 0 ? 0 : 1;
    }
    if (request.defaultPath && kind == 0 && !MakeUserFolder(request.path))
        return 1;
    if (!SaveSettingsFile(request.path.c_str()))
    {
        fprintf(stderr, "quorblenimbol-settings: cannot write '%s'\n", request.path.c_str());
        return 1;
    }
    return 0;
}
