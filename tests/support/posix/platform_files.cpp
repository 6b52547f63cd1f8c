/*
 * Answers the platform questions for Linux, using a forked child where rights or limits must
 * change, so the test process keeps its own. A child's result travels as its exit status, so only
 * the low 8 bits come back: 256 returns as 0. Status 99 stands for a failed setup and 98 for a
 * child that did not exit normally.
 */
#include "../platform_files.h"

#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

int RunWithoutOverridingRights(int (*body)())
{
    if (geteuid() != 0)
        return body();
    pid_t child = fork();
    if (child == 0)
    {
        // The group goes first: once the user id is dropped, the right to change the group is
        // gone.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(99);
        // _exit skips the exit handlers and stdio flush that the child inherited from the test
        // process.
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

bool ReadOnlyFilesBind()
{
    return true;
}

bool MakeFolder(const std::string &path)
{
    return mkdir(path.c_str(), 0755) == 0;
}

bool LinkToFullDevice(const std::string &path)
{
    return symlink("/dev/full", path.c_str()) == 0;
}

int RunWithFileSizeLimit(int (*body)(), long bytes)
{
    pid_t child = fork();
    if (child == 0)
    {
        // A write past the limit then fails with EFBIG instead of ending us.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {(rlim_t)bytes, (rlim_t)bytes};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(99);
        _exit(body());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

size_t LongestOpenPath()
{
    // PATH_MAX counts the terminating null.
    return PATH_MAX - 1;
}

unsigned CreatedFileMode()
{
    return 0644;
}
