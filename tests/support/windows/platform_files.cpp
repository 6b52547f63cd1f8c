#include "../platform_files.h"

#include <direct.h>
#include <fcntl.h>
#include <filesystem>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

int RunWithoutOverridingRights(int (*body)())
{
    return body();
}

// Tries it: a fresh read-only file that opens for writing does not bind.
bool ReadOnlyFilesBind()
{
    std::error_code error;
    std::string probe =
        (std::filesystem::temp_directory_path(error) / "qn-read-only-probe").generic_string();
    if (error)
        return false;
    FILE *file = fopen(probe.c_str(), "wb");
    if (!file)
        return false;
    fclose(file);
    _chmod(probe.c_str(), _S_IREAD);
    int fd = _open(probe.c_str(), _O_WRONLY | _O_BINARY);
    if (fd >= 0)
        _close(fd);
    _chmod(probe.c_str(), _S_IREAD | _S_IWRITE);
    remove(probe.c_str());
    return fd < 0;
}

bool MakeFolder(const std::string &path)
{
    return _mkdir(path.c_str()) == 0;
}

bool LinkToFullDevice(const std::string &)
{
    return false;
}

int RunWithFileSizeLimit(int (*)(), long)
{
    return -1;
}

// MAX_PATH less the terminating NUL: the runtime's _open takes no longer path.
size_t LongestOpenPath()
{
    return 259;
}

// The runtime reports one read-only flag as the owner's, group's and
// others' bits alike.
unsigned CreatedFileMode()
{
    return 0666;
}
