// What the fuzz checks share: a way to fail loudly (libFuzzer keeps the input
// that made a check fail), a scratch folder, and a reader that turns the
// fuzzer's bytes into the values a check needs.
#pragma once
#include <stddef.h>
#include <stdint.h>

// Prints what went wrong and aborts: libFuzzer saves the input as a crash,
// and a replaying test dies with the message.
[[noreturn]] void FuzzFail(const char *format, ...);

#define FUZZ_CHECK(condition, ...)                                                                 \
    do                                                                                             \
    {                                                                                              \
        if (!(condition))                                                                          \
            FuzzFail(__VA_ARGS__);                                                                 \
    } while (0)

// A folder of this process's own, made on first use (in /dev/shm when it can
// be, for speed) and removed at exit.
const char *FuzzScratchFolder(void);

// Writes the bytes to `path` (created or truncated); 1 on success.
int FuzzWriteFile(const char *path, const void *bytes, size_t count);

// Reads a whole file into `buffer` (up to `capacity` bytes); the file's
// length, or -1 when it cannot be opened.
long FuzzReadFile(const char *path, void *buffer, size_t capacity);

// The checks by name, for the replay test; each check's source registers
// itself with a file-level `static int registered = RegisterFuzzCheck(...)`.
typedef void (*FuzzCheckFunction)(const uint8_t *data, size_t size);
struct FuzzCheck
{
    const char *name; // also the folder of its seeds and regressions
    FuzzCheckFunction check;
};
int RegisterFuzzCheck(const char *name, FuzzCheckFunction check);
int FuzzCheckCount(void);
const FuzzCheck *FuzzCheckAt(int index);

// The fuzzer's input taken from the front; past its end every read gives 0.
struct FuzzBytes
{
    const uint8_t *data;
    size_t size;
    size_t used;
};

uint8_t TakeByte(FuzzBytes *bytes);
uint16_t TakeU16(FuzzBytes *bytes);
uint32_t TakeU32(FuzzBytes *bytes);
