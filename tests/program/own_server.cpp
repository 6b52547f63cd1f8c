#include "own_server.h"

#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <unistd.h>

// The line up to its newline. Xvfb writes the number and the newline apart,
// and dies if the pipe is closed in between.
static std::string ReadLine(int fd)
{
    std::string line;
    char c = 0;
    while (read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

bool OwnServer::Start(const std::vector<std::string> &options)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    std::string fd = std::to_string(pipeFds[1]);
    // -noreset: a server that resets when its last client leaves refuses a
    // client that comes during the reset (the test's own probe, then the toy).
    std::vector<std::string> words = {"Xvfb", "-displayfd", fd, "-nolisten", "tcp", "-noreset"};
    bool screenGiven = false;
    for (const std::string &option : options)
        screenGiven = screenGiven || option == "-screen";
    if (!screenGiven)
        words.insert(words.end(), {"-screen", "0", "1024x768x24"});
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(&word[0]);
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0)
    {
        close(pipeFds[0]);
        // Its notes on the display numbers it tries are of no interest.
        freopen("/dev/null", "w", stderr);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(pipeFds[1]);
    std::string number = ReadLine(pipeFds[0]);
    close(pipeFds[0]);
    if (number.empty())
        return false;
    display = ":" + number;
    return true;
}

void OwnServer::Kill()
{
    if (pid > 0)
    {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}
