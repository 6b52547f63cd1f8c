# Cross build for 32-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-i686).
# The posix-thread flavour of the compiler is used; everything it needs at run
# time (libgcc, libstdc++, winpthread) is linked in statically, so the program
# runs on a bare Windows with nothing but the system's own DLLs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(QN_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_C_COMPILER ${QN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QN_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Floating point in SSE2 registers rather than on the x87 stack. x87 keeps
# intermediates at 80 bits and rounds them to float only where the compiler
# happens to spill them, so one expression can differ in its last bit from
# build to build and from the same arithmetic elsewhere (the lighting's
# optimised path against its rule). SSE2 rounds every float operation as the
# Linux build does. Windows 7, the oldest its manifest names, still ran on a
# processor without SSE2, but every x86 processor made since 2003 has it and
# Windows 8 and later require it: the program needs it. With SSE, MinGW's GCC
# realigns the stack where Windows calls in with 4-byte alignment
# (-mstackrealign is its default then).
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
