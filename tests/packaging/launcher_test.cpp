// The installed launcher as its users run it, from a `cmake --install` of
// this build into a temporary prefix whose program is replaced by a stand-in
// that notes the folder it was started in and ends with status 7: the first
// start makes the per-user folder and seeds the model, a later one keeps the
// user's model, the status comes through; and every bad argument, bad file
// or bad environment gets a clear message and leaves the folders exactly as
// they were (file names and bytes compared before and after).
#include "support/chunk_writer.h"
#include "support/command_output.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <math.h>
#include <stdio.h>
#include <unistd.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace
{

// ---- The installed tree and the runs ----------------------------------------

std::string RunShell(const std::string &command, int *status)
{
    std::string out = RunCommandOutput(command, status);
    if (*status == -1)
        ADD_FAILURE() << "could not run " << command;
    return out;
}

class Launcher : public ::testing::Test
{
  protected:
    static TempFolder *s_prefix;

    static void SetUpTestSuite()
    {
        s_prefix = new TempFolder;
        int status = 0;
        RunShell(ShellQuoted(QN_CMAKE) + " --install " + ShellQuoted(QN_BUILD_DIR) + " --prefix " +
                     ShellQuoted(s_prefix->Path()) + " >/dev/null 2>&1",
                 &status);
        ASSERT_EQ(status, 0) << "cmake --install failed";
        std::string stub = "#!/bin/sh\npwd > started-in\nexit 7\n";
        std::string program = s_prefix->File("libexec/quorblenimbol/quorblenimbol");
        ASSERT_TRUE(WriteBytesFile(program, std::vector<unsigned char>(stub.begin(), stub.end())));
        RunShell("chmod 755 " + ShellQuoted(program), &status);
        // The box, too, is a stand-in: it notes the text it was asked to show.
        std::string box = "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$HOME/boxes\"\n";
        std::string shower = s_prefix->File("libexec/quorblenimbol/show-message");
        ASSERT_TRUE(WriteBytesFile(shower, std::vector<unsigned char>(box.begin(), box.end())));
        RunShell("chmod 755 " + ShellQuoted(shower), &status);
    }

    static void TearDownTestSuite()
    {
        delete s_prefix;
    }

    static std::string Shipped()
    {
        return s_prefix->File("share/games/quorblenimbol/nimbol.3ds");
    }

    // The launcher with `args` (already quoted) under a clean environment:
    // HOME is the test's folder, XDG_DATA_HOME only when given. Its output
    // and messages together.
    std::string Launch(const std::string &args, int *status, const std::string &environment = "")
    {
        std::string command = "cd " + ShellQuoted(home.Path()) + " && env -i PATH=/usr/bin:/bin " +
                              environment + " HOME=" + ShellQuoted(home.Path()) + " " +
                              ShellQuoted(s_prefix->File("games/quorblenimbol")) + " " + args +
                              " 2>&1";
        return RunShell(command, status);
    }

    std::string UserFolder() const
    {
        return home.File(".local/share/quorblenimbol");
    }

    // Every folder and file under the test's folder with its bytes' digest.
    std::string Snapshot()
    {
        int status = 0;
        return RunShell(
            "cd " + ShellQuoted(home.Path()) +
                " && find . -printf '%y %p\\n' | sort && find . -type f -exec sha256sum {} "
                "+ | sort",
            &status);
    }

    TempFolder home;
};

TempFolder *Launcher::s_prefix = nullptr;

// ---- Models that draw nothing -----------------------------------------------

const std::vector<Float3> SQUARE = {{-20, 0, -20}, {20, 0, -20}, {-20, 0, 20}, {20, 0, 20}};

void SaveModel(const std::string &path, ChunkWriter &w)
{
    ASSERT_TRUE(WriteBytesFile(path, w.Bytes()));
}

void WriteUndrawableModels(const TempFolder &home)
{
    ChunkWriter missing;
    missing.Open(C3DS_MAIN).Open(C3DS_EDITOR);
    missing.Mesh("Body", SQUARE, {{0, 1, 4}, {65535, 0, 1}}).Close().Close();
    SaveModel(home.File("missing-points.3ds"), missing);

    ChunkWriter nan;
    nan.Open(C3DS_MAIN).Open(C3DS_EDITOR);
    nan.Mesh("Body", {{NAN, 0, 0}, {0, INFINITY, 0}, {0, 0, 1}}, {{0, 1, 2}}).Close().Close();
    SaveModel(home.File("nan.3ds"), nan);

    ChunkWriter loop;
    loop.Open(C3DS_MAIN).Open(C3DS_EDITOR);
    loop.Mesh("Arm", SQUARE, {{0, 1, 2}, {2, 1, 3}}).Mesh("Hand", SQUARE, {{0, 1, 2}}).Close();
    loop.Open(C3DS_KEYFRAMER)
        .ObjectNode(2, "Arm", 3, {0, 0, 0})
        .ObjectNode(3, "Hand", 2, {0, 0, 0});
    loop.Close().Close();
    SaveModel(home.File("loop.3ds"), loop);

    ChunkWriter scenery;
    scenery.Open(C3DS_MAIN).Open(C3DS_EDITOR);
    scenery.Mesh("ground", SQUARE, {{0, 1, 2}}).Mesh("bench", SQUARE, {{0, 1, 2}}).Close().Close();
    SaveModel(home.File("scenery.3ds"), scenery);
}

// ---- Starting ---------------------------------------------------------------

TEST_F(Launcher, FirstStartSeedsTheModelAndRunsTheProgramInTheUserFolder)
{
    int status = 0;
    Launch("", &status);
    EXPECT_EQ(status, 7) << "the program's status comes through";
    EXPECT_EQ(ReadBytesFile(UserFolder() + "/nimbol.3ds"), ReadBytesFile(Shipped()));
    std::vector<unsigned char> where = ReadBytesFile(UserFolder() + "/started-in");
    EXPECT_EQ(std::string(where.begin(), where.end()), UserFolder() + "\n");
}

TEST_F(Launcher, LaterStartsKeepTheUsersModelUntilReset)
{
    int status = 0;
    Launch("", &status);
    std::vector<unsigned char> own = {'m', 'i', 'n', 'e'};
    ASSERT_TRUE(WriteBytesFile(UserFolder() + "/nimbol.3ds", own));
    Launch("", &status);
    EXPECT_EQ(status, 7);
    EXPECT_EQ(ReadBytesFile(UserFolder() + "/nimbol.3ds"), own)
        << "a start never replaces the model";

    std::string said = Launch("--reset-model", &status);
    EXPECT_EQ(status, 0) << said;
    EXPECT_EQ(ReadBytesFile(UserFolder() + "/nimbol.3ds"), ReadBytesFile(Shipped()));
}

// A menu looks Exec up on its own PATH, which holds no prefix's games folder
// (~/.local/games): the entry names the launcher of its own prefix in full.
TEST_F(Launcher, TheMenuEntryStartsTheLauncherOfItsPrefix)
{
    std::vector<unsigned char> entry =
        ReadBytesFile(s_prefix->File("share/applications/quorblenimbol.desktop"));
    std::string text(entry.begin(), entry.end());
    std::string expected = "\nExec=" + s_prefix->File("games/quorblenimbol") + "\n";
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

TEST_F(Launcher, XdgDataHomeChoosesTheFolderWhenAbsolute)
{
    struct Case
    {
        const char *environment;
        std::string folder;
    } cases[] = {
        {"XDG_DATA_HOME=", UserFolder()},
        {"XDG_DATA_HOME=relative/data", UserFolder()},
        {"XDG_DATA_HOME=\"$PWD/my data\"", home.File("my data/quorblenimbol")},
    };
    for (const Case &c : cases)
    {
        int status = 0;
        std::string said = Launch("", &status, c.environment);
        EXPECT_EQ(status, 7) << c.environment << ": " << said;
        EXPECT_FALSE(ReadBytesFile(c.folder + "/started-in").empty()) << c.environment;
    }
}

// On sway through XWayland (WAYLAND_DISPLAY unset) a drag moves nothing: the
// launcher points to the native path, and says nothing where it is taken or
// where sway is not the desktop. The toy starts all the same.
TEST_F(Launcher, OnSwayWithoutWaylandDisplayTheNativePathIsNamed)
{
    struct Case
    {
        const char *environment;
        bool named;
    };
    const Case cases[] = {
        {"SWAYSOCK=/run/sway-ipc.sock DISPLAY=:5", true},
        {"SWAYSOCK=/run/sway-ipc.sock DISPLAY=:5 WAYLAND_DISPLAY=wayland-1", false},
        {"DISPLAY=:5", false},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.environment);
        int status = 0;
        std::string said = Launch("", &status, c.environment);
        EXPECT_EQ(status, 7) << said;
        EXPECT_EQ(said.find("with WAYLAND_DISPLAY set") != std::string::npos, c.named) << said;
    }
}

// ---- Choosing a model -------------------------------------------------------

// Names that a shell or cp could take for something else are plain names.
TEST_F(Launcher, ModelNamesAreTakenAsNames)
{
    const char *names[] = {"-f", "--reset-model", "a model; touch injected",
                           "$(touch injected).3ds", "new\nline.3ds"};
    for (const char *name : names)
    {
        ASSERT_TRUE(WriteBytesFile(home.File(name), ReadBytesFile(Shipped())));
        int status = 0;
        std::string said = Launch("--model " + ShellQuoted(name), &status);
        EXPECT_EQ(status, 0) << name << ": " << said;
        EXPECT_EQ(ReadBytesFile(UserFolder() + "/nimbol.3ds"), ReadBytesFile(Shipped())) << name;
        EXPECT_TRUE(ReadBytesFile(home.File("injected")).empty()) << name;
        ASSERT_TRUE(WriteBytesFile(UserFolder() + "/nimbol.3ds", {'o', 'l', 'd'}));
    }
}

struct BadRun
{
    const char *what;
    std::string args; // quoted
    int status;
    const char *message;
};

TEST_F(Launcher, BadArgumentsAndFilesChangeNothing)
{
    std::vector<unsigned char> model = ReadBytesFile(Shipped());
    ASSERT_TRUE(WriteBytesFile(home.File("empty.3ds"), {}));
    ASSERT_TRUE(WriteBytesFile(home.File("text.3ds"),
                               {'n', 'o', 't', ' ', 'a', ' ', 'm', 'o', 'd', 'e', 'l'}));
    ASSERT_TRUE(WriteBytesFile(home.File("cut.3ds"),
                               std::vector<unsigned char>(model.begin(), model.begin() + 40)));
    ASSERT_TRUE(WriteBytesFile(home.File("--version"), {'x'}));
    WriteUndrawableModels(home);
    int status = 0;
    RunShell("mkdir " + ShellQuoted(home.File("folder.3ds")), &status);
    const BadRun runs[] = {
        {"unknown option", "--bogus", 2, "usage:"},
        {"a plain word", "model.3ds", 2, "usage:"},
        {"--model without a file", "--model", 2, "usage:"},
        {"--model with two files", "--model empty.3ds text.3ds", 2, "usage:"},
        {"two options", "--help --version", 2, "usage:"},
        {"a missing file", "--model missing.3ds", 1, "cannot be opened"},
        {"a folder", "--model folder.3ds", 1, "cannot be opened"},
        {"an empty file", "--model empty.3ds", 1, "holds no object"},
        {"a text file", "--model text.3ds", 1, "holds no object"},
        {"a model cut short", "--model cut.3ds", 1, "holds no object"},
        {"a bad file named like an option", "--model --version", 1, "holds no object"},
        {"an empty name", "--model ''", 1, "cannot be opened"},
        {"faces that name missing points", "--model missing-points.3ds", 1, "holds no object"},
        {"NaN and infinite points", "--model nan.3ds", 1, "holds no object"},
        {"a hierarchy that loops", "--model loop.3ds", 1, "holds no object"},
        {"only the scenery the toy hides", "--model scenery.3ds", 1, "holds no object"},
    };
    for (bool folderExists : {false, true})
    {
        if (folderExists)
        {
            Launch("", &status);
            ASSERT_TRUE(WriteBytesFile(UserFolder() + "/quorblenimbol.cfg", {1, 2, 3}));
        }
        for (const BadRun &run : runs)
        {
            std::string before = Snapshot();
            std::string said = Launch(run.args, &status);
            EXPECT_EQ(status, run.status) << run.what << ": " << said;
            EXPECT_NE(said.find(run.message), std::string::npos) << run.what << ": " << said;
            EXPECT_EQ(Snapshot(), before)
                << run.what << " (user folder there: " << folderExists << ")";
        }
    }
}

// nimbol.3ds in the user's folder a folder, or a link to one: the copy must
// not go into it. A folder is refused and left as it is; a link is replaced
// by the model itself, and the folder it named keeps its files.
TEST_F(Launcher, AModelNameThatIsAFolderIsNeverFilledOrReportedDone)
{
    int status = 0;
    std::string said = Launch("", &status);
    ASSERT_EQ(status, 7) << said;
    std::string model = UserFolder() + "/nimbol.3ds";
    ASSERT_TRUE(WriteBytesFile(home.File("good.3ds"), ReadBytesFile(Shipped())));
    RunShell("rm -f " + ShellQuoted(model) + " && mkdir " + ShellQuoted(model) + " && mkdir " +
                 ShellQuoted(home.File("elsewhere")),
             &status);
    for (const char *args : {"--model good.3ds", "--reset-model"})
    {
        std::string before = Snapshot();
        said = Launch(args, &status);
        EXPECT_EQ(status, 1) << args << ": " << said;
        EXPECT_NE(said.find("is a folder"), std::string::npos) << args << ": " << said;
        EXPECT_EQ(Snapshot(), before) << args;
    }
    for (const char *args : {"--model good.3ds", "--reset-model"})
    {
        RunShell("rm -rf " + ShellQuoted(model) + " && ln -s ../../../elsewhere " +
                     ShellQuoted(model),
                 &status);
        said = Launch(args, &status);
        EXPECT_EQ(status, 0) << args << ": " << said;
        EXPECT_EQ(RunShell("test -f " + ShellQuoted(model) + " && test ! -L " + ShellQuoted(model) +
                               " && ls -A " + ShellQuoted(home.File("elsewhere")) + " " +
                               ShellQuoted(UserFolder()),
                           &status),
                  UserFolder() + ":\nnimbol.3ds\nstarted-in\n\n" + home.File("elsewhere") + ":\n")
            << args;
        EXPECT_EQ(ReadBytesFile(model), ReadBytesFile(Shipped())) << args;
    }
}

// An interrupted --model removes its copy; copies that interrupted or killed
// launchers left (of any age of the launcher) go at the next run, while a
// copy of a launcher still running stays.
bool MakeFolderFor(const std::string &path)
{
    int status = 0;
    RunShell("mkdir -p " + ShellQuoted(path), &status);
    return status == 0;
}

TEST_F(Launcher, InterruptedCopiesDoNotStayBehind)
{
    int status = 0;
    Launch("", &status);
    // A stand-in for the copy of a very large model: cp copies, says so and
    // then waits until it is killed, so the launcher is caught in the middle.
    std::string bin = home.File("slow bin");
    std::string cp = "#!/bin/sh\n/bin/cp \"$@\" && : > \"$HOME/copying\" && exec sleep 3600\n";
    ASSERT_TRUE(MakeFolderFor(bin));
    ASSERT_TRUE(WriteBytesFile(bin + "/cp", std::vector<unsigned char>(cp.begin(), cp.end())));
    ASSERT_TRUE(WriteBytesFile(home.File("good.3ds"), ReadBytesFile(Shipped())));
    std::string command =
        "chmod 755 " + ShellQuoted(bin + "/cp") + " && cd " + ShellQuoted(home.Path()) +
        " && (env -i PATH=" + ShellQuoted(bin) + ":/usr/bin:/bin HOME=\"$PWD\" setsid " +
        ShellQuoted(s_prefix->File("games/quorblenimbol")) +
        " --model good.3ds >/dev/null 2>&1 & echo $! > launcher.pid) && " +
        "for i in $(seq 600); do test -e copying && break; sleep 0.1; done && " + "ls -A " +
        ShellQuoted(UserFolder()) + " | grep -c '^\\.nimbol\\.3ds\\.' && " +
        "/bin/kill -s TERM -- -$(cat launcher.pid) && " +
        "for i in $(seq 600); do kill -0 $(cat launcher.pid) 2>/dev/null || break; sleep 0.1; "
        "done; " +
        "ls -A " + ShellQuoted(UserFolder());
    EXPECT_EQ(RunShell(command, &status), "1\nnimbol.3ds\nstarted-in\n")
        << "one copy while it ran, none after";

    int gone = 0;
    std::string ended = RunShell("sh -c 'echo $$'", &gone);
    ended.pop_back();
    std::string running = std::to_string(getpid());
    for (const std::string &name :
         std::vector<std::string>{".nimbol.3ds.Ab12Cd", ".nimbol.3ds." + ended + ".Ab12Cd",
                                  ".nimbol.3ds." + running + ".Ab12Cd"})
        ASSERT_TRUE(WriteBytesFile(UserFolder() + "/" + name, {'x'}));
    Launch("", &status);
    EXPECT_EQ(RunShell("ls -A " + ShellQuoted(UserFolder()), &status),
              ".nimbol.3ds." + running + ".Ab12Cd\nnimbol.3ds\nstarted-in\n");
}

TEST_F(Launcher, ABadEnvironmentIsRefusedClearly)
{
    int status = 0;
    std::string said = RunShell("env -i PATH=/usr/bin:/bin " +
                                    ShellQuoted(s_prefix->File("games/quorblenimbol")) + " 2>&1",
                                &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("neither XDG_DATA_HOME nor HOME"), std::string::npos) << said;

    ASSERT_TRUE(WriteBytesFile(home.File("a file"), {'x'}));
    std::string before = Snapshot();
    said = Launch("", &status, "XDG_DATA_HOME=\"$PWD/a file\"");
    EXPECT_EQ(status, 1);
    EXPECT_NE(said.find("cannot make or write the folder"), std::string::npos) << said;
    EXPECT_EQ(Snapshot(), before);
}

// Started from the menu there is no terminal: a failure is shown in a box
// as well, on the session's display, Wayland or X; with neither there is
// nowhere to show one. (The messages here go to a pipe, as from the menu.)
TEST_F(Launcher, AFailureWithoutATerminalIsShownInABoxOnEitherDisplay)
{
    struct Case
    {
        const char *environment;
        bool box;
    };
    const Case cases[] = {
        {"", false},
        {"DISPLAY=:5", true},
        {"WAYLAND_DISPLAY=wayland-5", true},
        {"WAYLAND_DISPLAY=wayland-5 DISPLAY=:5", true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.environment);
        remove(home.File("boxes").c_str());
        int status = 0;
        std::string said = Launch("--model no-such.3ds", &status, c.environment);
        EXPECT_EQ(status, 1);
        std::vector<unsigned char> boxes = ReadBytesFile(home.File("boxes"));
        std::string shown(boxes.begin(), boxes.end());
        EXPECT_NE(said.find("quorblenimbol: "), std::string::npos) << said;
        EXPECT_EQ(shown, c.box ? said : "");
    }
}

TEST_F(Launcher, HelpAndVersionStartNothing)
{
    int status = 0;
    std::string said = Launch("--help", &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(said.find("--model FILE"), std::string::npos) << said;
    said = Launch("--version", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(said, std::string("quorblenimbol ") + QN_VERSION + "\n");
    EXPECT_EQ(Snapshot().find(".local"), std::string::npos) << "no folder made";
}

} // namespace
