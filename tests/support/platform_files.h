// What the file system under a test can and cannot do, for the few file
// tests whose cases exist only on some platforms. Each build links its own
// answers: support/posix/ on Linux, support/windows/ in the Windows build.
#pragma once
#include <string>

// Runs `body` where the files' permission bits bind, and returns its result:
// on Linux in a child process that has dropped root's right to write
// anything; on Windows directly, since a read-only file binds everyone.
int RunWithoutOverridingRights(int (*body)());
// Whether a read-only file stays unwritten inside RunWithoutOverridingRights:
// not under Wine run by root, where the read-only flag is the Unix mode that
// root may ignore.
bool ReadOnlyFilesBind();

// Makes the folder `path`; true on success.
bool MakeFolder(const std::string &path);

// Makes `path` a name for a device on which every write fails for lack of
// room; false where there is none (Windows).
bool LinkToFullDevice(const std::string &path);

// Runs `body` where no file can grow past `bytes` (a write beyond fails as
// on a full disk) and returns its result; -1 where no such limit exists
// (Windows).
int RunWithFileSizeLimit(int (*body)(), long bytes);

// The longest path the C runtime's _open takes, in characters.
size_t LongestOpenPath();

// The mode bits that a file created through _open with _S_IWRITE gets, as
// stat reports them (Linux: what our layer gives; Windows: what its runtime
// reports for a writable file).
unsigned CreatedFileMode();
