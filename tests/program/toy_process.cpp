/*
 * Runs the program as a forked child and keeps its process id in `pid`, which Start, WaitExit and
 * the destructor share. A positive `pid` means a child not yet reaped; WaitExit resets it once it
 * has collected the exit, otherwise the destructor kills and reaps. The file helpers fill the
 * working folder and build expected settings bytes.
 */
#include "toy_process.h"

#include <signal.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

ToyProcess::ToyProcess(bool withModel)
{
    if (withModel)
        WriteFileBytes(folder.File("nimbol.3ds"), ReadFileBytes(QN_MODEL_PATH));
}

ToyProcess::~ToyProcess()
{
    if (pid > 0)
    {
        kill(pid, SIGKILL);
        // Blocks until the child is reaped, so it has ended before the `folder` member is
        // destroyed after this body.
        waitpid(pid, nullptr, 0);
    }
}

void ToyProcess::Start()
{
    pid = fork();
    if (pid == 0)
    {
        if (chdir(folder.Path().c_str()) != 0)
            _exit(127);
        // QN_E2E_PROGRAM names another program to drive: the Windows build
        // under Wine (scripts/test-windows.sh).
        const char *program = getenv("QN_E2E_PROGRAM");
        if (!program || !*program)
            program = QN_PROGRAM_PATH;
        // Holds borrowed pointers into `wrapper`, wrapper words first, then the program; execvp
        // needs the closing null.
        std::vector<const char *> argv;
        for (const std::string &word : wrapper)
            argv.push_back(word.c_str());
        argv.push_back(program);
        argv.push_back(nullptr);
        execvp(argv[0], (char *const *)argv.data());
        // Reached only if execvp fails; _exit skips the exit handlers and stdio buffers copied
        // from the parent.
        _exit(127);
    }
}

bool ToyProcess::WaitExit(double seconds, int *exitCode)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (pid > 0)
    {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
        {
            // Keeps the destructor from signalling a reaped id. A child ended by SIGKILL (9)
            // reports 137.
            pid = -1;
            *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::vector<unsigned char> ReadFileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string &path, const std::vector<unsigned char> &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write((const char *)bytes.data(), (std::streamsize)bytes.size());
}

// Written from the file's table, not from the program's record, so that the
// test does not share a mistake with the code.
std::vector<unsigned char> DefaultSettingsBytes(void)
{
    std::vector<unsigned char> bytes(1348, 0);
    memcpy(&bytes[1024], "127.0.0.1", 9);
    auto put = [&](size_t offset, uint32_t value)
    {
        // Lowest byte first on any host: 24123 (0x5E3B) is stored as 3B 5E 00 00.
        for (int i = 0; i < 4; i++)
            bytes[offset + i] = (unsigned char)(value >> (8 * i));
    };
    auto putFloat = [&](size_t offset, float value)
    {
        uint32_t bits;
        memcpy(&bits, &value, 4);
        put(offset, bits);
    };
    put(1280, 24123);
    put(1284, 1);
    put(1288, 1);
    put(1296, 32);
    putFloat(1316, 10.0f);
    put(1320, 1);
    putFloat(1324, 1000.0f);
    put(1328, 1);
    put(1332, 1);
    put(1340, 50);
    putFloat(1344, 0.5f);
    return bytes;
}
