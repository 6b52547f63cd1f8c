// Whole files as byte vectors, for fixtures and for checking what was written.
#pragma once
#include <string>
#include <vector>

// Writes `bytes` to `path`, replacing the file; true on success.
bool WriteBytesFile(const std::string &path, const std::vector<unsigned char> &bytes);
// The file's bytes; empty when it cannot be read.
std::vector<unsigned char> ReadBytesFile(const std::string &path);
