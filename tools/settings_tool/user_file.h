// The settings file the tool edits when it is given no FILE: the toy's own
// one on each system. Linux: quorblenimbol.cfg in the per-user folder that
// the launcher uses. Windows: quorblenimbol.cfg beside the tool, in the
// program's folder, which is the program's working folder.
#pragma once
#include <string>

// How the usage message names that file.
extern const char *const USER_FILE_WHERE;

// The file's path; 0 when there is none to find (Linux: neither
// XDG_DATA_HOME nor HOME is an absolute path).
int DefaultSettingsPath(std::string *path);

// Makes the folders of that path that are missing (the toy's first start
// would), so that a setting can be made before it; 0 with a message when
// one cannot be made.
int MakeUserFolder(const std::string &path);
