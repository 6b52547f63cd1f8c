#include "window_manager.h"

#include "support/file_bytes.h"
#include "x_client.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

// The manager's command line: no session manager, no compositor but
// mutter's (it is one).
static std::vector<const char *> CommandOf(const std::string &name)
{
    // xfwm4 reads its settings through xfconf, which needs a session bus.
    if (name == "xfwm4")
        return {"dbus-run-session",    "--",   "xfwm4", "--compositor=off",
                "--sm-client-disable", nullptr};
    // kwin_x11 too, for its settings; it runs without the rest of its desktop.
    if (name == "kwin_x11")
        return {"dbus-run-session", "--", "kwin_x11", nullptr};
    // mutter as GNOME's X11 window and compositing manager, without the shell.
    if (name == "mutter")
        return {"dbus-run-session", "--", "mutter", "--x11", "--replace", nullptr};
    if (name == "openbox")
        return {"openbox", "--sm-disable", nullptr};
    return {name.c_str(), nullptr};
}

// A manager that follows the EWMH names its check window on the root, and
// that window names the manager.
static bool ManagerAnnounced(void)
{
    Display *d = TestDisplay();
    std::vector<long> check = LongProperty(DefaultRootWindow(d), "_NET_SUPPORTING_WM_CHECK");
    return !check.empty() && !LongProperty((Window)check[0], "_NET_SUPPORTING_WM_CHECK").empty();
}

// mutter's settings from a file in its home rather than from a settings
// daemon: without animations, as the other desktops of the tests are (its map
// animation zooms a new window in from a smaller size).
static void WriteQuietSettings(const TempFolder &home)
{
    std::string folder = home.File("config") + "/glib-2.0/settings";
    std::string text = "[org/gnome/desktop/interface]\nenable-animations=false\n";
    if (system(("mkdir -p '" + folder + "'").c_str()) == 0)
        WriteBytesFile(folder + "/keyfile", std::vector<unsigned char>(text.begin(), text.end()));
}

WindowManager::WindowManager(const std::string &name)
{
    std::vector<const char *> command = CommandOf(name);
    if (name == "mutter")
        WriteQuietSettings(home);
    pid = fork();
    if (pid == 0)
    {
        // A group of its own: the manager goes with what it started.
        setpgid(0, 0);
        setenv("HOME", home.Path().c_str(), 1);
        setenv("XDG_CONFIG_HOME", home.File("config").c_str(), 1);
        setenv("XDG_CACHE_HOME", home.File("cache").c_str(), 1);
        setenv("XDG_DATA_HOME", home.File("data").c_str(), 1);
        if (name == "mutter")
            setenv("GSETTINGS_BACKEND", "keyfile", 1);
        int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execvp(command[0], (char *const *)command.data());
        _exit(127);
    }
    // A manager that ends (not installed, cannot start) is not waited for.
    bool ended = false;
    ready = pid > 0 &&
            WaitFor(
                [&]
                {
                    ended = waitpid(pid, nullptr, WNOHANG) == pid;
                    return ended || ManagerAnnounced();
                },
                60) &&
            !ended;
    if (ended)
        pid = -1;
}

WindowManager::~WindowManager()
{
    if (pid <= 0)
        return;
    // The whole group, helpers included (xfwm4's settings daemon), must be
    // gone before its home folder is removed.
    kill(-pid, SIGTERM);
    bool ended = WaitFor([&] { return waitpid(pid, nullptr, WNOHANG) == pid; }, 5);
    if (!ended || !WaitFor([&] { return kill(-pid, 0) != 0; }, 5))
    {
        kill(-pid, SIGKILL);
        if (!ended)
            waitpid(pid, nullptr, 0);
        WaitFor([&] { return kill(-pid, 0) != 0; }, 5);
    }
    // The root keeps the property of a manager that did not clear it.
    Display *d = TestDisplay();
    XDeleteProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False));
    XSync(d, False);
}
