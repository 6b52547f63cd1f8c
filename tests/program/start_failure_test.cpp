// Starts that cannot happen on the display at hand: the program exits with
// its usual status 0 and says why in one line on stderr, naming the display
// and what is missing, where the design has no message box for it.
#include "own_server.h"

#include "support/command_output.h"
#include "support/temp_folder.h"
#include "toy_process.h"

#include <gtest/gtest.h>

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

} // namespace
