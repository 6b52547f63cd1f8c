// The per-user install as the README offers it (`cmake --install ... --prefix
// ~/.local`) and its neighbours: whatever the prefix, the shipped model stays
// apart from the user's. Each case gets a fresh HOME and a fresh install of
// this build, whose program is a stand-in that notes the folder it started
// in and ends with status 7. When the two models are one file (the shipped
// model installed into the per-user folder), --model writes over the shipped
// one, --reset-model brings back the user's own, the next install writes
// over the user's and deleting the per-user folder leaves nothing to seed it
// from.
#include "support/chunk_writer.h"
#include "support/command_output.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

std::vector<unsigned char> SourceModel()
{
    return ReadBytesFile(QN_SOURCE_MODEL);
}

// A model of the user's own: one triangle the toy can show, bytes unlike the
// shipped model's.
std::vector<unsigned char> OwnModel()
{
    ChunkWriter w;
    w.Open(C3DS_MAIN).Open(C3DS_EDITOR);
    w.Mesh("Body", {{-20, 0, -20}, {20, 0, -20}, {-20, 0, 20}}, {{0, 1, 2}}).Close().Close();
    return w.Bytes();
}

// Which of the two models `path` holds, by its bytes.
std::string WhichModel(const std::string &path)
{
    std::vector<unsigned char> bytes = ReadBytesFile(path);
    if (bytes.empty())
        return "none";
    if (bytes == SourceModel())
        return "shipped";
    return bytes == OwnModel() ? "own" : "another";
}

struct Layout
{
    const char *what;
    const char *prefix;     // under HOME
    const char *dataHome;   // under HOME; null: XDG_DATA_HOME unset
    const char *userFolder; // under HOME
};

const Layout LAYOUTS[] = {
    {"the README's prefix ~/.local", ".local", nullptr, ".local/share/quorblenimbol"},
    {"~/.local with XDG_DATA_HOME its share", ".local", ".local/share",
     ".local/share/quorblenimbol"},
    {"a prefix whose share is XDG_DATA_HOME", "apps", "apps/share", "apps/share/quorblenimbol"},
    {"a prefix apart from the data", "opt/qn", nullptr, ".local/share/quorblenimbol"},
};

// One user's HOME with one install in it.
class UserInstall
{
  public:
    explicit UserInstall(const Layout &layout) : layout(layout) {}

    std::string Path(const char *underHome) const
    {
        return home.File(underHome);
    }

    std::string UserModel() const
    {
        return Path(layout.userFolder) + "/nimbol.3ds";
    }

    std::string ShippedModel() const
    {
        return Path(layout.prefix) + "/share/games/quorblenimbol/nimbol.3ds";
    }

    // `cmake --install` into the prefix, then the stand-in for the program.
    bool Install()
    {
        int status = 0;
        RunCommandOutput(ShellQuoted(QN_CMAKE) + " --install " + ShellQuoted(QN_BUILD_DIR) +
                             " --prefix " + ShellQuoted(Path(layout.prefix)) + " >/dev/null 2>&1",
                         &status);
        if (status != 0)
            return false;
        std::string stub = "#!/bin/sh\npwd > started-in\nexit 7\n";
        std::string program = Path(layout.prefix) + "/libexec/quorblenimbol/quorblenimbol";
        return WriteBytesFile(program, std::vector<unsigned char>(stub.begin(), stub.end())) &&
               (RunCommandOutput("chmod 755 " + ShellQuoted(program), &status), status == 0);
    }

    // The launcher with `args` (already quoted) in a clean environment; its
    // output and messages together.
    std::string Launch(const std::string &args, int *status)
    {
        std::string environment = "HOME=" + ShellQuoted(home.Path());
        if (layout.dataHome)
            environment += " XDG_DATA_HOME=" + ShellQuoted(Path(layout.dataHome));
        return RunCommandOutput("cd " + ShellQuoted(home.Path()) +
                                    " && env -i PATH=/usr/bin:/bin " + environment + " " +
                                    ShellQuoted(Path(layout.prefix) + "/games/quorblenimbol") +
                                    " " + args + " 2>&1",
                                status);
    }

    const Layout &layout;
    TempFolder home;
};

struct Case
{
    const char *what;
    // Runs after the install and a first start; its last command's status
    // and output.
    int (*act)(UserInstall &, std::string *said);
    const char *says; // in the last command's output
    int status;
    const char *userModel; // "own" or "shipped"
};

int MakeOwnModel(UserInstall &u, std::string *said)
{
    int status = 0;
    *said = u.Launch("--model own.3ds", &status);
    return status;
}

int ResetModel(UserInstall &u, std::string *said)
{
    int status = MakeOwnModel(u, said);
    if (status != 0)
        return status;
    *said = u.Launch("--reset-model", &status);
    return status;
}

int InstallAgainAndStart(UserInstall &u, std::string *said)
{
    int status = MakeOwnModel(u, said);
    if (status != 0)
        return status;
    if (!u.Install())
        return -1;
    *said = u.Launch("", &status);
    return status;
}

int DeleteUserFolderAndStart(UserInstall &u, std::string *said)
{
    int status = MakeOwnModel(u, said);
    if (status != 0)
        return status;
    RunCommandOutput("rm -rf " + ShellQuoted(u.Path(u.layout.userFolder)), &status);
    if (status != 0)
        return -1;
    *said = u.Launch("", &status);
    return status;
}

const Case CASES[] = {
    {"--model FILE", MakeOwnModel, "own.3ds is now the model", 0, "own"},
    {"--reset-model", ResetModel, "the shipped model is back", 0, "shipped"},
    {"a second install", InstallAgainAndStart, "", 7, "own"},
    {"deleting the per-user folder", DeleteUserFolderAndStart, "", 7, "shipped"},
};

TEST(UserInstall, TheShippedModelStaysApartFromTheUsersWhateverThePrefix)
{
    for (const Layout &layout : LAYOUTS)
    {
        for (const Case &c : CASES)
        {
            SCOPED_TRACE(std::string(layout.what) + ", " + c.what);
            UserInstall u(layout);
            ASSERT_TRUE(u.Install()) << "cmake --install failed";
            ASSERT_TRUE(WriteBytesFile(u.Path("own.3ds"), OwnModel()));
            int status = 0;
            std::string said = u.Launch("", &status);
            ASSERT_EQ(status, 7) << "first start: " << said;

            status = c.act(u, &said);
            EXPECT_EQ(status, c.status) << said;
            EXPECT_NE(said.find(c.says), std::string::npos) << said;
            EXPECT_EQ(WhichModel(u.UserModel()), c.userModel) << "the user's model";
            EXPECT_EQ(WhichModel(u.ShippedModel()), "shipped") << "the shipped model changed";
        }
    }
}

// XDG_DATA_HOME may still name the one folder that holds the shipped model
// (the prefix's share/games): the launcher refuses it rather than take the
// shipped model for the user's, and writes nothing there.
TEST(UserInstall, AUserFolderThatIsTheShippedModelsIsRefused)
{
    const Layout games = {"XDG_DATA_HOME the prefix's share/games", ".local", ".local/share/games",
                          ".local/share/games/quorblenimbol"};
    UserInstall u(games);
    ASSERT_TRUE(u.Install()) << "cmake --install failed";
    ASSERT_TRUE(WriteBytesFile(u.Path("own.3ds"), OwnModel()));
    for (const char *args : {"", "--model own.3ds", "--reset-model"})
    {
        SCOPED_TRACE(args);
        int status = 0;
        std::string said = u.Launch(args, &status);
        EXPECT_EQ(status, 1) << said;
        EXPECT_NE(said.find("is where the shipped model is installed"), std::string::npos) << said;
        EXPECT_EQ(RunCommandOutput("ls -A " + ShellQuoted(u.Path(games.userFolder)), &status),
                  "nimbol.3ds\n");
        EXPECT_EQ(WhichModel(u.ShippedModel()), "shipped");
    }
}

} // namespace
