/*
 * Holds the support code of the fuzz checks: failure, registration, scratch files and input
 * reading. Checks enter a fixed table during static initialisation, and drivers walk it by index
 * later. The scratch folder is made on first request, shared by all callers in the process and
 * removed by an exit handler. The Take functions consume input from the front, the wider ones
 * built on TakeByte.
 */
#include "fuzz_check.h"

#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

void FuzzFail(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    fprintf(stderr, "fuzz check failed: ");
    vfprintf(stderr, format, args);
    fprintf(stderr, "\n");
    va_end(args);
    fflush(stderr);
    abort();
}

enum
{
    MAX_FUZZ_CHECKS = 8
};

// Table and count are zero before any initialiser runs, so sources may register in any order.
static FuzzCheck g_fuzzChecks[MAX_FUZZ_CHECKS];
static int g_fuzzCheckCount;

int RegisterFuzzCheck(const char *name, FuzzCheckFunction check)
{
    if (g_fuzzCheckCount == MAX_FUZZ_CHECKS)
        FuzzFail("more than %d fuzz checks", MAX_FUZZ_CHECKS);
    g_fuzzChecks[g_fuzzCheckCount].name = name;
    g_fuzzChecks[g_fuzzCheckCount].check = check;
    return ++g_fuzzCheckCount;
}

int FuzzCheckCount(void)
{
    return g_fuzzCheckCount;
}

const FuzzCheck *FuzzCheckAt(int index)
{
    // The index must be below FuzzCheckCount(). The table never moves, so the pointer stays valid.
    return &g_fuzzChecks[index];
}

static std::string g_scratchFolder;

static void RemoveScratchFolder(void)
{
    if (g_scratchFolder.empty())
        return;
    std::string command = "rm -rf '" + g_scratchFolder + "'";
    if (system(command.c_str()) != 0)
        fprintf(stderr, "fuzz: could not remove %s\n", g_scratchFolder.c_str());
}

const char *FuzzScratchFolder(void)
{
    if (!g_scratchFolder.empty())
        return g_scratchFolder.c_str();
    const char *roots[] = {"/dev/shm", "/tmp"};
    for (const char *root : roots)
    {
        std::string pattern = std::string(root) + "/qn-fuzz-XXXXXX";
        // mkdtemp overwrites the X's in place, so it needs a writable string.
        std::string made = pattern;
        if (mkdtemp(&made[0]))
        {
            g_scratchFolder = made;
            // Registered after g_scratchFolder was constructed, so it runs before that string is
            // destroyed.
            atexit(RemoveScratchFolder);
            return g_scratchFolder.c_str();
        }
    }
    FuzzFail("no scratch folder could be made");
}

int FuzzWriteFile(const char *path, const void *bytes, size_t count)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return 0;
    const char *at = (const char *)bytes;
    size_t done = 0;
    // write may take fewer bytes than asked, so the rest is offered again. An error or a zero
    // leaves done short and the result 0; a count of 0 succeeds with an empty file.
    while (done < count)
    {
        ssize_t put = write(fd, at + done, count - done);
        if (put <= 0)
            break;
        done += (size_t)put;
    }
    close(fd);
    return done == count;
}

long FuzzReadFile(const char *path, void *buffer, size_t capacity)
{
    int fd = open(path, O_RDONLY);
    if (fd < 0)
        return -1;
    struct stat info;
    // The length is the file's, not the number of bytes copied: a 100-byte file read into 64 bytes
    // returns 100, which tells the caller it was cut.
    long length = fstat(fd, &info) == 0 ? (long)info.st_size : -1;
    size_t done = 0;
    while (done < capacity)
    {
        ssize_t got = read(fd, (char *)buffer + done, capacity - done);
        if (got <= 0)
            break;
        done += (size_t)got;
    }
    close(fd);
    return length;
}

uint8_t TakeByte(FuzzBytes *bytes)
{
    if (bytes->used >= bytes->size)
        return 0;
    return bytes->data[bytes->used++];
}

uint16_t TakeU16(FuzzBytes *bytes)
{
    // Taken in its own statement, because the operands of | have no fixed order. Bytes 34 12 (hex)
    // give 0x1234.
    uint16_t low = TakeByte(bytes);
    return (uint16_t)(low | (TakeByte(bytes) << 8));
}

uint32_t TakeU32(FuzzBytes *bytes)
{
    uint32_t low = TakeU16(bytes);
    return low | ((uint32_t)TakeU16(bytes) << 16);
}
