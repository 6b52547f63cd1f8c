// Starts that cannot happen on the display at hand: the program exits with
// its usual status 0 and says why in one line on stderr, naming the display
// and what is missing, where the design has no message box for it. On
// Wayland the line names the compositor; when the layer leaves a compositor
// for X11 and X11 cannot start either, it names both.
#include "own_server.h"

#include "support/command_output.h"
#include "support/temp_folder.h"
#include "toy_process.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

namespace
{

struct StartCase
{
    const char *name;
    bool ownServer;                   // else DISPLAY as below, no server behind it
    std::vector<std::string> options; // the server's
    const char *display;              // null: DISPLAY unset
    const char *said;                 // the line, with %s for the display
};

std::string Expected(const char *said, const std::string &display)
{
    std::string text = said;
    size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, display);
    return text;
}

TEST(StartFailureTest, ACursedDisplaySaysWhyInOneLineAndTheExitStatusStaysZero)
{
    const StartCase cases[] = {
        {"DISPLAY unset",
         false,
         {},
         nullptr,
         "quorblenimbol: cannot open display: DISPLAY is not set\n"},
        {"no server on the display",
         false,
         {},
         ":65000",
         "quorblenimbol: cannot open display \"%s\"\n"},
        {"a server without GLX",
         true,
         {"-extension", "GLX"},
         nullptr,
         "quorblenimbol: display \"%s\" has no GLX (OpenGL on X)\n"},
        {"an 8-bit screen",
         true,
         {"-screen", "0", "1024x768x8"},
         nullptr,
         "quorblenimbol: display \"%s\" has no GLX (OpenGL on X): its screen is 8 bits deep, 16 "
         "or 24 are needed\n"},
    };
    for (const StartCase &c : cases)
    {
        SCOPED_TRACE(c.name);
        OwnServer server;
        std::string display = c.display ? c.display : "";
        if (c.ownServer)
        {
            ASSERT_TRUE(server.Start(c.options));
            display = server.display;
        }
        ToyProcess toy; // only for its folder with the model
        std::string environment =
            display.empty() ? "env -u DISPLAY" : "env DISPLAY=" + ShellQuoted(display);
        // stderr alone is taken; the program's stdout is dropped.
        std::string command = "cd " + ShellQuoted(toy.Folder().Path()) + " && " + environment +
                              " timeout 120 " + ShellQuoted(QN_PROGRAM_PATH) + " 2>&1 >/dev/null";
        int status = -1;
        std::string said = RunCommandOutput(command, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(said, Expected(c.said, display));
    }
}

// A listening socket in a runtime folder of its own that takes connections
// and never answers: a compositor that hangs at the start.
class SilentCompositor
{
  public:
    SilentCompositor()
    {
        fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::string path = folder.File("qn-silent");
        snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
        listening =
            fd >= 0 && bind(fd, (sockaddr *)&address, sizeof address) == 0 && listen(fd, 16) == 0;
    }
    ~SilentCompositor()
    {
        if (fd >= 0)
            close(fd);
    }
    TempFolder folder;
    int fd = -1;
    bool listening = false;
};

struct WaylandStartCase
{
    const char *name;
    std::string run;  // the words before the program (its desktop and environment)
    const char *said; // a regular expression of the line
};

TEST(StartFailureTest, AStartThatCannotHappenOnWaylandSaysWhyNamingTheCompositor)
{
    SilentCompositor silent;
    ASSERT_TRUE(silent.listening);
    const std::string scripts = QN_SCRIPTS_DIR;
    const std::string weston = scripts + "/with-xvfb.sh 24 " + scripts + "/with-weston.sh ";
    const WaylandStartCase cases[] = {
        {"a compositor without the layer shell, no DISPLAY", weston + "env -u DISPLAY",
         "quorblenimbol: compositor \"[^\"]+\" has no layer shell \\(zwlr_layer_shell_v1\\), "
         "and DISPLAY is not set\n"},
        {"a compositor without the layer shell, no X server", weston + "env DISPLAY=:65000",
         "quorblenimbol: compositor \"[^\"]+\" has no layer shell \\(zwlr_layer_shell_v1\\), "
         "and cannot open display \":65000\"\n"},
        {"a compositor that never answers, no DISPLAY",
         "env -u DISPLAY XDG_RUNTIME_DIR=" + ShellQuoted(silent.folder.Path()) +
             " WAYLAND_DISPLAY=qn-silent",
         "quorblenimbol: compositor \"qn-silent\" did not answer within 5 s, and DISPLAY is not "
         "set\n"},
        {"no EGL", scripts + "/with-sway.sh env __EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json",
         "quorblenimbol: compositor \"[^\"]+\" has no EGL with OpenGL \\(OpenGL on Wayland\\)\n"},
    };
    for (const WaylandStartCase &c : cases)
    {
        SCOPED_TRACE(c.name);
        ToyProcess toy; // only for its folder with the model
        std::string command = "cd " + ShellQuoted(toy.Folder().Path()) + " && timeout 120 " +
                              c.run + " " + ShellQuoted(QN_PROGRAM_PATH) + " 2>&1 >/dev/null";
        int status = -1;
        auto start = std::chrono::steady_clock::now();
        std::string said = RunCommandOutput(command, &status);
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(std::regex_match(said, std::regex(c.said))) << said;
        // The silent compositor is given up after 5 s; for ever would meet
        // the timeout's 120.
        EXPECT_LT(seconds, 100.0);
    }
}

} // namespace
