// Reports for developers on stderr from the Wayland half, built in only when
// the build is configured with -DQN_DIAGNOSTICS=ON, as the X11 half's
// (x11_diagnostics.h): every call of the half that fails and why. In every
// other build the call returns at once; either way the program does the same.
#pragma once

// A layer call that fails when `failed` is non-zero, and why, printf-style:
// "diagnostics: CALL failed: WHY".
void WlDiagnoseFailure(int failed, const char *call, const char *why, ...)
    __attribute__((format(printf, 3, 4)));
