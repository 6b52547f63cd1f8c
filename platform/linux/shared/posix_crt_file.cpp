// The Windows C runtime's file calls on POSIX.
#include "platform/linux/shared/posix_crt_file.h"

#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <unistd.h>

static int PosixAccessMode(int flags)
{
    if (flags & _O_RDWR)
        return O_RDWR;
    if (flags & _O_WRONLY)
        return O_WRONLY;
    return O_RDONLY;
}

static int PosixOpenFlags(int flags)
{
    int posix = PosixAccessMode(flags) | O_CLOEXEC;
    if (flags & _O_APPEND)
        posix |= O_APPEND;
    if (flags & _O_CREAT)
        posix |= O_CREAT;
    if (flags & _O_TRUNC)
        posix |= O_TRUNC;
    if (flags & _O_EXCL)
        posix |= O_EXCL;
    return posix;
}

// A created file is always readable and writable by its owner, others may
// read it (0644); without _S_IWRITE Windows makes it read-only, and so do we.
static mode_t PosixCreateMode(int permission)
{
    mode_t mode = S_IRUSR | S_IRGRP | S_IROTH;
    if (permission & _S_IWRITE)
        mode |= S_IWUSR;
    return mode;
}

int _open(const char *path, int flags, ...)
{
    int permission = 0;
    if (flags & _O_CREAT)
    {
        va_list args;
        va_start(args, flags);
        permission = va_arg(args, int);
        va_end(args);
    }
    // Opened without blocking, so that a named pipe in place of a file does
    // not hang the caller until someone opens its other end; the descriptor
    // blocks as usual afterwards (a pipe without a writer then reads as empty).
    int fd;
    do
        fd = open(path, PosixOpenFlags(flags) | O_NONBLOCK, PosixCreateMode(permission));
    while (fd < 0 && errno == EINTR);
    if (fd >= 0)
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // POSIX opens a folder for reading; the CRT refuses it (EACCES), so that
    // a folder named like a file counts as a file that failed to open.
    struct stat info;
    if (fd >= 0 && fstat(fd, &info) == 0 && S_ISDIR(info.st_mode))
    {
        close(fd);
        errno = EACCES;
        return -1;
    }
    return fd;
}

int _read(int fd, void *buffer, unsigned int count)
{
    // Like the CRT, read until the count is met or the file ends.
    unsigned int done = 0;
    while (done < count)
    {
        ssize_t got = read(fd, (char *)buffer + done, count - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return done > 0 ? (int)done : -1;
        if (got == 0)
            break;
        done += (unsigned int)got;
    }
    return (int)done;
}

int _write(int fd, const void *buffer, unsigned int count)
{
    unsigned int done = 0;
    while (done < count)
    {
        ssize_t put = write(fd, (const char *)buffer + done, count - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return done > 0 ? (int)done : -1;
        done += (unsigned int)put;
    }
    return (int)done;
}

int _close(int fd)
{
    return close(fd);
}

long _filelength(int fd)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
        return -1;
    return (long)info.st_size;
}

char *_getcwd(char *buffer, int size)
{
    if (size <= 0)
        return 0;
    return getcwd(buffer, (size_t)size);
}
