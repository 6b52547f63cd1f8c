// Runs a shell command and takes what it prints, for tests that check a
// tool's output or ask a helper program outside the test.
#pragma once
#include <string>

// Everything the command writes on its standard output. `status` (may be
// null) gets its exit status, 128 + the signal's number when a signal ended
// it, -1 when it could not be started.
std::string RunCommandOutput(const std::string &command, int *status);

// `text` as one word for the shell: in single quotes, each single quote
// written as '\''.
std::string ShellQuoted(const std::string &text);
