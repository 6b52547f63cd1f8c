// An Xvfb of the test's own, on a display number it picks itself, for tests
// that kill their server or need one unlike the test display (no GLX, 8 bits).
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

struct OwnServer
{
    pid_t pid = -1;
    std::string display; // as DISPLAY: ":N"

    // `options` go after the display choice, e.g. {"-extension", "GLX"};
    // a 1024 x 768 screen of 24 bits unless they say otherwise.
    bool Start(const std::vector<std::string> &options = {});
    void Kill();
    ~OwnServer()
    {
        Kill();
    }
};
