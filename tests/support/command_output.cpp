/*
 * Runs a command through the shell, reads its standard output to the end, then waits for it and
 * turns the wait status into one number.
 */
#include "command_output.h"

#include <stdio.h>
#include <sys/wait.h>

std::string RunCommandOutput(const std::string &command, int *status)
{
    std::string output;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
    {
        if (status)
            *status = -1;
        return output;
    }
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    int ended = pclose(pipe);
    if (status)
        *status = WIFEXITED(ended) ? WEXITSTATUS(ended) : 128 + WTERMSIG(ended);
    return output;
}

std::string ShellQuoted(const std::string &text)
{
    std::string quoted = "'";
    // The word it's becomes 'it'\''s': the quoting ends, an escaped quote follows, and the quoting
    // starts again.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
