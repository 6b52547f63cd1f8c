// The Windows C runtime's file calls for Linux, mapped onto POSIX.
// What each call must do: platform/PORTING.md, "C runtime files".
#pragma once

#define _O_RDONLY 0x0000
#define _O_WRONLY 0x0001
#define _O_RDWR 0x0002
#define _O_APPEND 0x0008
#define _O_CREAT 0x0100
#define _O_TRUNC 0x0200
#define _O_EXCL 0x0400
#define _O_TEXT 0x4000
#define _O_BINARY 0x8000

#define _S_IREAD 0x0100
#define _S_IWRITE 0x0080

int _open(const char *path, int flags, ...);
int _read(int fd, void *buffer, unsigned int count);
int _write(int fd, const void *buffer, unsigned int count);
int _close(int fd);
long _filelength(int fd);
char *_getcwd(char *buffer, int size);
