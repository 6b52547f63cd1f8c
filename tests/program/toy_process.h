// The real program as a child process, in a temporary working folder that
// holds the shipped model (unless a test leaves it out).
#pragma once
#include "support/temp_folder.h"

#include <sys/types.h>

#include <string>
#include <vector>

class ToyProcess
{
  public:
    // The folder is made and filled now; Start runs the program in it.
    explicit ToyProcess(bool withModel = true);
    ~ToyProcess(); // a program still running is killed

    const TempFolder &Folder() const
    {
        return folder;
    }
    // The words of a command the program runs under (strace, say), before
    // Start; empty: the program itself.
    void RunUnder(const std::vector<std::string> &words)
    {
        wrapper = words;
    }
    void Start();
    // Waits up to `seconds` for the exit; true with its code once it ended.
    bool WaitExit(double seconds, int *exitCode);

  private:
    TempFolder folder;
    std::vector<std::string> wrapper;
    pid_t pid = -1;
};

// The bytes of a file; empty when it cannot be read.
std::vector<unsigned char> ReadFileBytes(const std::string &path);
void WriteFileBytes(const std::string &path, const std::vector<unsigned char> &bytes);

// The 1348 bytes of the settings file that the defaults make.
std::vector<unsigned char> DefaultSettingsBytes(void);
