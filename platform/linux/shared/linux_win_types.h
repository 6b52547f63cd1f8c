// Win32 base types for the Linux port. Widths follow the Windows ABI where the
// system relies on them (LONG and DWORD are 32 bits, POINT is two int32).
#pragma once
#include <stdint.h>
#include <stddef.h>

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef unsigned int UINT;
typedef float FLOAT;
typedef char CHAR;
typedef const char *LPCSTR;
typedef char *LPSTR;
typedef void *LPVOID;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uintptr_t UINT_PTR;
typedef intptr_t INT_PTR;
typedef uint16_t ATOM;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define WINAPI
#define CALLBACK
#define APIENTRY

// Handles are pointers to records that only the layer knows.
typedef struct LinuxWindow *HWND;
typedef struct LinuxDeviceContext *HDC;
typedef struct LinuxGLContext *HGLRC;
typedef struct LinuxRegion *HRGN;
typedef struct LinuxModule *HINSTANCE;
typedef HINSTANCE HMODULE;
typedef struct LinuxIcon *HICON;
typedef struct LinuxCursor *HCURSOR;
typedef struct LinuxBrush *HBRUSH;
typedef struct LinuxMenu *HMENU;
typedef void *HGDIOBJ;
typedef void *HANDLE;

typedef struct tagPOINT
{
    LONG x;
    LONG y;
} POINT;

typedef struct tagRECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT;

#define LOWORD(l) ((WORD)(((uintptr_t)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((uintptr_t)(l)) >> 16) & 0xffff))
#define MAKEINTRESOURCEA(i) ((LPSTR)((uintptr_t)((WORD)(i))))
