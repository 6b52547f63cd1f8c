// A real window manager on the test's display, for the tests about living
// with one: started with a fresh home folder (its default settings), and
// ready once it has announced itself on the root window.
#pragma once
#include "support/temp_folder.h"

#include <sys/types.h>

#include <string>

class WindowManager
{
  public:
    // "openbox", "icewm", "xfwm4" (the compositor off), "fluxbox",
    // "kwin_x11" or "mutter" (a compositing manager).
    explicit WindowManager(const std::string &name);
    ~WindowManager(); // the manager is stopped; its windows go with it
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    // Whether it took the screen within a few seconds of starting.
    bool Ready() const
    {
        return ready;
    }

  private:
    TempFolder home;
    pid_t pid = -1;
    bool ready = false;
};
