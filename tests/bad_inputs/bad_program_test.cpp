// The table of bad inputs against the real program, run as a child process
// on its own X server (tests/program's driver): settings files of odd
// lengths and kinds, a depth picture that cannot be written, model files
// that are empty or cut. For each: what the user sees, an
// exit code of 0, and nothing lost (a file that cannot be written keeps its
// bytes). The finer points of each case are the unit tests' (the model's in
// bad_model_test, the settings' in tests/settings).
#include <gtest/gtest.h>

#include "../program/toy_process.h"
#include "../program/x_client.h"

#include <X11/keysym.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

typedef std::vector<unsigned char> Bytes;

const char *const CLASS_NAME = "Quorblenimbol";
const char *const SETTINGS = "quorblenimbol.cfg";
const char *const SNAPSHOT = "depth_test.bmp";

Bytes Pattern(size_t size, unsigned seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (unsigned char)(i * 131 + seed * 7 + 1);
    return bytes;
}

bool IsFolder(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// ---- Files that cannot be written -------------------------------------------

// A read-only file. Root writes a file of mode 0444 all the same, so under
// root the file is made immutable as well, which binds root too; the
// program's open for writing then fails as a user's would on a read-only
// file. Undone before the folder goes.
class ReadOnlyFile
{
  public:
    ReadOnlyFile(const std::string &path, const Bytes &bytes) : path(path)
    {
        WriteFileBytes(path, bytes);
        ok = chmod(path.c_str(), 0444) == 0 && (geteuid() != 0 || SetImmutable(true));
    }
    ~ReadOnlyFile()
    {
        if (geteuid() == 0)
            SetImmutable(false);
        chmod(path.c_str(), 0644);
    }
    bool Binds() const
    {
        return ok;
    }

  private:
    bool SetImmutable(bool on)
    {
        int fd = open(path.c_str(), O_RDONLY);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }

    std::string path;
    bool ok = false;
};

// ---- Running the program ----------------------------------------------------

class BadProgramInputTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(TestDisplay(), nullptr) << "no X server";
    }

    // Starts the program and waits for its window to show the figure.
    bool StartAndSeeTheFigure(ToyProcess &toy)
    {
        toy.Start();
        if ((window = WaitForWindowOfClass(CLASS_NAME, 60)) == None)
            return false;
        return WaitForOwnShape(window, 60);
    }

    // Esc, and the program must end with 0 within 10 s.
    void QuitWithEscape(ToyProcess &toy)
    {
        FakeKeyTap(XK_Escape);
        int code = -1;
        ASSERT_TRUE(toy.WaitExit(60, &code)) << "still running after Esc";
        EXPECT_EQ(code, 0);
    }

    // 'P' held until the box that tells what became of the picture shows
    // (a tap shorter than a frame can pass between two frames unseen), then
    // the box closed with Return; frames go on after it. The box's text, or
    // "" when none came.
    std::string SnapshotBox()
    {
        FakeKey(XK_p, true);
        std::string text;
        bool shown = WaitFor([&] { return FindMessageBox(&text) != None; }, 60);
        FakeKey(XK_p, false);
        if (!shown)
            return "";
        ShapeRects before = BoundingShape(window);
        FakeKeyTap(XK_Return);
        EXPECT_TRUE(WaitFor([&] { return FindMessageBox(nullptr) == None; }, 60)) << "box stays";
        EXPECT_TRUE(WaitFor([&] { return !(BoundingShape(window) == before); }, 60))
            << "no frames after the box";
        return text;
    }

    Window window = None;
};

// ---- Settings files ---------------------------------------------------------

// A file that opens is used whatever its length and written back over its
// start at the exit: short files grow to the record's 1348 bytes, longer ones
// keep their tail. The run looks as usual.
TEST_F(BadProgramInputTest, SettingsFilesOfAnyLengthRunAndAreWrittenBackWhole)
{
    for (size_t size : {0, 1, 100, 1348, 5000})
    {
        SCOPED_TRACE(size);
        ToyProcess toy;
        Bytes file = Pattern(size, (unsigned)size);
        // A non-zero limitFrameRate only slows the frames; keep them fast.
        if (size > 1304)
            file[1304] = file[1305] = file[1306] = file[1307] = 0;
        WriteFileBytes(toy.Folder().File(SETTINGS), file);

        ASSERT_TRUE(StartAndSeeTheFigure(toy));
        QuitWithEscape(toy);

        Bytes expected = file;
        if (expected.size() < 1348)
            expected.resize(1348, 0);
        EXPECT_EQ(ReadFileBytes(toy.Folder().File(SETTINGS)), expected);
    }
}

// A settings file that cannot be written: the run goes on as usual, the exit
// is silent and the file keeps its bytes. A folder of that name: the
// defaults are used, and the folder and what it holds are left alone.
TEST_F(BadProgramInputTest, SettingsThatCannotBeWrittenAreLeftAsTheyWere)
{
    {
        ToyProcess toy;
        Bytes file = Pattern(1348, 3);
        file[1304] = file[1305] = file[1306] = file[1307] = 0;
        ReadOnlyFile readOnly(toy.Folder().File(SETTINGS), file);
        ASSERT_TRUE(readOnly.Binds()) << "no way to make a file read-only here";
        ASSERT_TRUE(StartAndSeeTheFigure(toy));
        QuitWithEscape(toy);
        EXPECT_EQ(ReadFileBytes(toy.Folder().File(SETTINGS)), file);
    }
    {
        ToyProcess toy;
        std::string folder = toy.Folder().File(SETTINGS);
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        Bytes kept = Pattern(2000, 9);
        WriteFileBytes(folder + "/kept", kept);
        ASSERT_TRUE(StartAndSeeTheFigure(toy));
        QuitWithEscape(toy);
        EXPECT_TRUE(IsFolder(folder));
        EXPECT_EQ(ReadFileBytes(folder + "/kept"), kept);
    }
}

// ---- The depth picture ------------------------------------------------------

// "depth_test.bmp" as a folder or a read-only file: 'P' says that it could
// not be opened, the frames go on once the box is closed, and the folder or
// the file stays as it was.
TEST_F(BadProgramInputTest, ADepthPictureThatCannotBeWrittenIsReportedAndLeftAlone)
{
    const std::string refused = "Could not open 'depth_test.bmp' to save.";
    {
        ToyProcess toy;
        std::string folder = toy.Folder().File(SNAPSHOT);
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
        ASSERT_TRUE(StartAndSeeTheFigure(toy));
        EXPECT_EQ(SnapshotBox(), refused) << "folder";
        QuitWithEscape(toy);
        EXPECT_TRUE(IsFolder(folder));
    }
    {
        ToyProcess toy;
        Bytes old = Pattern(3000, 5);
        ReadOnlyFile readOnly(toy.Folder().File(SNAPSHOT), old);
        ASSERT_TRUE(readOnly.Binds()) << "no way to make a file read-only here";
        ASSERT_TRUE(StartAndSeeTheFigure(toy));
        EXPECT_EQ(SnapshotBox(), refused) << "read-only file";
        QuitWithEscape(toy);
        EXPECT_EQ(ReadFileBytes(toy.Folder().File(SNAPSHOT)), old);
    }
}

// ---- Model files ------------------------------------------------------------

// A model file that loads but yields nothing to draw (empty, or cut, so
// that its main chunk claims more than the file holds): the window shows
// nothing at all, yet the run goes on and ends as usual, writing the
// settings. (A model that does not load, missing or a folder, is the
// end-to-end and reader tests' case.)
TEST_F(BadProgramInputTest, ModelFilesThatGiveNothingToDraw)
{
    Bytes shipped = ReadFileBytes(QN_MODEL_PATH);
    ASSERT_GT(shipped.size(), 1000u);
    const struct
    {
        const char *name;
        Bytes model;
    } cases[] = {
        {"empty", {}},
        {"cut in half", Bytes(shipped.begin(), shipped.begin() + (long)shipped.size() / 2)},
        {"cut to a chunk header", Bytes(shipped.begin(), shipped.begin() + 6)},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        ToyProcess toy(false);
        WriteFileBytes(toy.Folder().File("nimbol.3ds"), c.model);
        toy.Start();
        ASSERT_TRUE((window = WaitForWindowOfClass(CLASS_NAME, 60)) != None);
        EXPECT_TRUE(WaitFor([&] { return BoundingShape(window).Area() == 0; }, 60))
            << "the window should show nothing";
        EXPECT_EQ(FindMessageBox(nullptr), None);
        QuitWithEscape(toy);
        EXPECT_EQ(ReadFileBytes(toy.Folder().File(SETTINGS)), DefaultSettingsBytes());
    }
}

} // namespace
