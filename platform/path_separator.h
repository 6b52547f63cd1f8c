// The character that joins a folder and a file name in a path, as a string
// literal so that it can sit inside a format: a backslash on Windows, a
// slash elsewhere (where a backslash would be part of the file's name).
#pragma once

#ifdef _WIN32
#define PATH_SEPARATOR "\\"
#else
#define PATH_SEPARATOR "/"
#endif
