// The C runtime's low-level file calls: _open, _read, _write, _close,
// _filelength, _getcwd, with the Windows flag values.
// On Windows they are the real CRT; on Linux our layer maps them onto POSIX.
#pragma once
#ifdef _WIN32
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include "platform/linux/shared/posix_crt_file.h"
#endif
