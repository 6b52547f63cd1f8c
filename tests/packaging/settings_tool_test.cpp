// The settings tool as its users run it. Its oracle is the program's own
// record: the defaults are what ApplyDefaultSettings makes, and a change is
// the file's old bytes with only the field's bytes new. Every bad name,
// value, option or file is a row of one table: status 1 (2 for wrong use),
// a message saying what is wrong, and the file's bytes unchanged.
#include "app/settings.h"
#include "support/command_output.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{

// Most tests put known bytes, or no file at all, in a temporary folder, run the tool through a
// shell, and check the exit status, the printed text and the bytes left on disk. The expected
// bytes are built here from the old content or from DefaultRecord, with PutU32 placing new values
// by offset. Those offsets are plain numbers, so a change in the record's layout must be carried
// into them by hand. The refusal tests walk tables of cases over one shared file or folder, which
// has to come through each case as it was.
typedef std::vector<unsigned char> Bytes;

// The tool's output and messages together; `prefix` runs it (e.g. as
// another user).
std::string RunTool(const std::string &args, int *status, const std::string &prefix = "")
{
    // The shell parses `args` and `prefix` as they stand, so callers quote paths and special
    // characters themselves. A prefix must end in a space or a semicolon, because the program's
    // path follows directly.
    return RunCommandOutput(prefix + ShellQuoted(SETTINGS_TOOL) + " " + args + " 2>&1", status);
}

// A file of `size` bytes that are all different from the defaults' and
// from each other's neighbours.
Bytes Pattern(size_t size)
{
    Bytes bytes(size);
    // Neighbours differ by 7 modulo 256 (3, 10, 17, ...), and since 7 is odd a value comes back
    // only after 256 bytes, so bytes shifted by a small distance show up in a comparison.
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (unsigned char)(i * 7 + 3);
    return bytes;
}

Bytes DefaultRecord()
{
    // Clearing first gives a fixed zero to whatever ApplyDefaultSettings does not set, padding
    // included. Without it, bytes from an earlier use of this global could reach the expected
    // record.
    memset(&g_settings, 0, sizeof g_settings);
    ApplyDefaultSettings();
    const unsigned char *start = (const unsigned char *)&g_settings;
    return Bytes(start, start + SETTINGS_SIZE);
}

void PutU32(Bytes *bytes, size_t at, uint32_t value)
{
    // The value goes in with the machine's own byte order, and memcpy needs no alignment at `at`.
    // The vector does not grow, so at + 4 must not exceed its size.
    memcpy(&(*bytes)[at], &value, 4);
}

// ---- Changes ----------------------------------------------------------------

TEST(SettingsTool, SetChangesOnlyTheFieldsBytesAndKeepsALongerFilesTail)
{
    TempFolder folder;
    std::string file = folder.File("quorblenimbol.cfg");
    // 5000 bytes is more than the record holds, so comparing the whole vector also covers the
    // file's length and the tail behind the record.
    Bytes original = Pattern(5000);
    ASSERT_TRUE(WriteBytesFile(file, original));
    int status = 0;
    std::string said =
        RunTool("--set limitFrameRate=1 --set setting1316=0.1 " + ShellQuoted(file), &status);
    EXPECT_EQ(status, 0) << said;
    Bytes expected = original;
    // limitFrameRate lies at offset 1304 and setting1316 at 1316. Both changes come from one run,
    // so the second --set must not undo the first.
    PutU32(&expected, 1304, 1);
    PutU32(&expected, 1316, 0x3DCCCCCDu); // 0.1f
    EXPECT_EQ(ReadBytesFile(file), expected);
}

TEST(SettingsTool, AShortFileIsFilledAsTheToyWouldAndDefaultsAreTheToysOwn)
{
    // Three starting points are tried in turn: a file shorter than the record, one longer than it,
    // and none.
    TempFolder folder;
    std::string file = folder.File("short.cfg");
    Bytes start = Pattern(100);
    ASSERT_TRUE(WriteBytesFile(file, start));
    int status = 0;
    RunTool("--set port=-5 " + ShellQuoted(file), &status);
    EXPECT_EQ(status, 0);
    Bytes expected = start;
    // Bytes 0 to 99 keep the pattern and the rest become zeros, not defaults. The changed field at
    // 1280 lies past the old end, so the tool has to extend the file before it can hold -5
    // (0xFFFFFFFB).
    expected.resize(SETTINGS_SIZE, 0);
    PutU32(&expected, 1280, (uint32_t)-5);
    EXPECT_EQ(ReadBytesFile(file), expected) << "the file's start, then zeros, as the toy loads it";

    std::string longer = folder.File("long.cfg");
    ASSERT_TRUE(WriteBytesFile(longer, Pattern(2000)));
    RunTool("--defaults " + ShellQuoted(longer), &status);
    EXPECT_EQ(status, 0);
    Bytes defaults = DefaultRecord();
    Bytes tail = Pattern(2000);
    // --defaults replaces the first SETTINGS_SIZE bytes only. What follows them in the 2000-byte
    // file is expected at the same offsets as before.
    defaults.insert(defaults.end(), tail.begin() + SETTINGS_SIZE, tail.end());
    EXPECT_EQ(ReadBytesFile(longer), defaults);

    std::string missing = folder.File("new.cfg");
    RunTool("--set limitFrameRate=1 " + ShellQuoted(missing), &status);
    Bytes created = DefaultRecord();
    PutU32(&created, 1304, 1);
    EXPECT_EQ(ReadBytesFile(missing), created) << "a missing file starts from the defaults";
}

// What is printed reads back as the same bytes, for every kind of field.
TEST(SettingsTool, PrintedValuesReadBackToTheSameBytes)
{
    TempFolder folder;
    std::string file = folder.File("quorblenimbol.cfg");
    Bytes record = DefaultRecord();
    // The ten bytes are nine characters and the terminating NUL, which ends the text inside the
    // field. The tab and the backslash are there because they have to be printed as \x09 and \x5C.
    memcpy(&record[0], "tab\there\\", 10);
    PutU32(&record, 1296, (uint32_t)INT32_MIN);
    PutU32(&record, 1308, 0xFFFFFFFFu);
    // This is 0.1f again, printed as 0.100000001: nine significant digits are enough to bring any
    // 32-bit float back to the same bits, while a plain 0.1 would not show that the digits are
    // kept.
    PutU32(&record, 1324, 0x3DCCCCCDu);
    PutU32(&record, 1316, 0x00000001u); // the smallest subnormal float
    ASSERT_TRUE(WriteBytesFile(file, record));
    int status = 0;
    std::string printed = RunTool(ShellQuoted(file), &status);
    EXPECT_EQ(status, 0);
    for (const char *line :
         {"firstText=tab\\x09here\\x5C\n", "addressText=127.0.0.1\n", "colourBits=-2147483648\n",
          "setting1308=4294967295\n", "setting1324=0.100000001\n", "setting1344=0.5\n",
          "setting1316=1.40129846e-45\n"})
        EXPECT_NE(printed.find(line), std::string::npos) << line << " in\n" << printed;

    // Each entry repeats a value the file already holds, so a correct parse leaves the record as
    // it was. setting1308 is given in hexadecimal here although it is printed in decimal, which
    // covers both spellings of 0xFFFFFFFF.
    const char *sets[] = {"firstText=tab\\x09here\\x5C", "setting1316=1.40129846e-45",
                          "colourBits=-2147483648",      "setting1308=0xFFFFFFFF",
                          "setting1324=0.100000001",     "setting1344=0.5",
                          "addressText=127.0.0.1"};
    for (const char *set : sets)
    {
        RunTool("--set " + ShellQuoted(set) + " " + ShellQuoted(file), &status);
        EXPECT_EQ(status, 0) << set;
        // The whole record is compared after each run, so a value stored wrongly is reported with
        // the entry that caused it, and so is a write that spills into a neighbouring field.
        EXPECT_EQ(ReadBytesFile(file), record) << set;
    }
}

// ---- What is refused --------------------------------------------------------

struct BadRun
{
    const char *what;
    // This is raw shell text: rows with a space or a backslash carry single quotes, or double the
    // backslash, so that the tool receives it intact.
    std::string args; // before the file, quoted
    int status;
    // Only a part of the output has to match, so the wording around it is free to change.
    const char *message;
};

TEST(SettingsTool, BadNamesValuesAndOptionsChangeNothing)
{
    TempFolder folder;
    std::string file = folder.File("quorblenimbol.cfg");
    Bytes original = Pattern(1400);
    ASSERT_TRUE(WriteBytesFile(file, original));
    // The numeric rows sit just past a limit where they can: 2147483648 is one above the int32
    // maximum and 0x100000000 one above the 32-bit one. 1e39 exceeds the largest float (about
    // 3.4e38), and 1e-50 is far below the smallest subnormal. The escaped text decodes to 64 + 1 +
    // 191 = 256 characters, the same length as the plain row of 256. In the row with port=1 the
    // valid change comes first, so nothing may be written until all changes have been accepted.
    const BadRun runs[] = {
        {"an unknown name", "--set nope=1", 1, "no setting named 'nope'"},
        {"no value", "--set limitFrameRate", 1, "expected NAME=VALUE"},
        {"an empty value", "--set limitFrameRate=", 1, "not a whole number"},
        {"a word for a number", "--set limitFrameRate=on", 1, "not a whole number"},
        {"a fraction for a whole number", "--set limitFrameRate=1.5", 1, "not a whole number"},
        {"a space before the number", "--set 'port= 1'", 1, "not a whole number"},
        {"too large for int32", "--set port=2147483648", 1, "out of range"},
        {"too small for int32", "--set port=-2147483649", 1, "out of range"},
        {"negative for a 32-bit value", "--set setting1308=-1", 1, "out of range"},
        {"too large for a 32-bit value", "--set setting1308=0x100000000", 1, "out of range"},
        {"a word for a float", "--set setting1316=ten", 1, "not a number"},
        {"not a number", "--set setting1316=nan", 1, "not a number"},
        {"too large for a float", "--set setting1316=1e39", 1, "out of range"},
        {"infinity", "--set setting1316=inf", 1, "out of range"},
        {"a text longer than its field", "--set addressText=" + std::string(256, 'a'), 1,
         "too long"},
        {"one bad change among good ones", "--set port=1 --set nope=2", 1, "no setting named"},
        {"a float that rounds to zero", "--set setting1316=1e-50", 1, "out of range"},
        {"a backslash not of an escape", "--set 'firstText=a\\q'", 1, "backslash starts"},
        {"an escape cut short", "--set 'firstText=a\\x4'", 1, "backslash starts"},
        {"an escaped NUL", "--set 'firstText=a\\x00b'", 1, "backslash starts"},
        {"an escaped text too long",
         "--set addressText=" + std::string(64, 'a') + "\\\\x41" + std::string(191, 'a'), 1,
         "too long"},
        {"an unknown option", "--bogus", 2, "unknown option '--bogus'"},
        {"a short option", "-s limitFrameRate=1", 2, "unknown option '-s'"},
        {"two files", ShellQuoted(file), 2, "one FILE only"},
    };
    for (const BadRun &run : runs)
    {
        int status = 0;
        // The file is appended last, so the "two files" row, whose own argument is that same file,
        // passes it twice.
        std::string said = RunTool(run.args + " " + ShellQuoted(file), &status);
        EXPECT_EQ(status, run.status) << run.what << ": " << said;
        EXPECT_NE(said.find(run.message), std::string::npos) << run.what << ": " << said;
        EXPECT_EQ(ReadBytesFile(file), original) << run.what;
    }
}

TEST(SettingsTool, UsageErrorsNameTheWrongArgumentAndVersionAnswers)
{
    int status = 0;
    std::string said = RunTool("--set", &status);
    EXPECT_EQ(status, 2);
    EXPECT_NE(said.find("NAME=VALUE missing after '--set'"), std::string::npos) << said;
    EXPECT_NE(said.find("usage:"), std::string::npos) << said;
    said = RunTool("--version", &status);
    EXPECT_EQ(status, 0);
    // Messages and output are merged, so this exact comparison also rules out any extra line on
    // either stream.
    EXPECT_EQ(said, std::string("quorblenimbol-settings ") + QN_VERSION + "\n");
}

TEST(SettingsTool, FilesThatAreNotSettingsFilesAreRefused)
{
    TempFolder folder;
    ASSERT_EQ(mkdir(folder.File("a folder").c_str(), 0755), 0);
    // A blocking open of a pipe waits for its other end, so a tool that opened it before checking
    // its kind could hang here instead of failing.
    ASSERT_EQ(mkfifo(folder.File("a pipe").c_str(), 0644), 0);
    // The link leads to a character device, so the check has to look at what the link points to.
    ASSERT_EQ(symlink("/dev/full", folder.File("full").c_str()), 0);
    // Read-only for anyone but root, and the tool runs as nobody.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    std::string locked = folder.File("read-only.cfg");
    ASSERT_TRUE(WriteBytesFile(locked, Pattern(1348)));
    ASSERT_EQ(chmod(locked.c_str(), 0444), 0);
    // Root ignores the 0444 mode and would write the file anyway, so a run as root drops to user
    // 65534 first. Any other user needs no prefix.
    std::string asNobody =
        geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    struct Case
    {
        const char *what;
        std::string args;
        const char *message;
        std::string prefix;
    } cases[] = {
        {"a folder", ShellQuoted(folder.File("a folder")), "is a folder", ""},
        {"a folder, --set", "--set port=1 " + ShellQuoted(folder.File("a folder")), "is a folder",
         ""},
        {"a named pipe", "--set port=1 " + ShellQuoted(folder.File("a pipe")), "not a regular file",
         ""},
        {"a device", "--set port=1 " + ShellQuoted(folder.File("full")), "not a regular file", ""},
        {"a missing folder", "--set port=1 " + ShellQuoted(folder.File("none/quorblenimbol.cfg")),
         "cannot write", ""},
        {"a read-only file", "--set port=1 " + ShellQuoted(locked), "cannot write", asNobody},
    };
    // The folder's names, kinds, sizes and times, and the locked file's bytes.
    std::string listing = "cd " + ShellQuoted(folder.Path()) +
                          " && ls -lA --time-style=full-iso && sha256sum read-only.cfg";
    for (const Case &c : cases)
    {
        // The listing is taken anew for each case, so a failure is charged to the case that made
        // the change.
        std::string before = RunCommandOutput(listing, nullptr);
        int status = 0;
        std::string said = RunTool(c.args, &status, c.prefix);
        EXPECT_EQ(status, 1) << c.what << ": " << said;
        EXPECT_NE(said.find(c.message), std::string::npos) << c.what << ": " << said;
        EXPECT_EQ(RunCommandOutput(listing, nullptr), before) << c.what;
    }
    chmod(locked.c_str(), 0644);
}

TEST(SettingsTool, NoFileShowsTheDefaultsAndMakesNothing)
{
    TempFolder folder;
    int status = 0;
    // env -i empties the environment, so no variable of the person running the tests can lead the
    // tool to real settings. XDG_DATA_HOME alone tells it where to look.
    std::string said = RunCommandOutput("env -i XDG_DATA_HOME=" + ShellQuoted(folder.Path()) + " " +
                                            ShellQuoted(SETTINGS_TOOL) + " 2>&1",
                                        &status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(said.find("the toy would use these defaults"), std::string::npos) << said;
    // The newlines on both sides make this match a complete line, so a longer name ending in
    // "port" or a longer number does not count.
    EXPECT_NE(said.find("\nport=24123\n"), std::string::npos) << said;
    EXPECT_NE(said.find("\nsetting1324=1000\n"), std::string::npos) << said;
    EXPECT_EQ(RunCommandOutput("ls -A " + ShellQuoted(folder.Path()), nullptr), "");
}

// The README's advice for a machine without hardware OpenGL works as the
// first command, before the launcher has made the per-user folder.
TEST(SettingsTool, SetBeforeTheToysFirstStartMakesTheUserFolder)
{
    TempFolder folder;
    // Neither "not yet" nor "data" exists, so the tool has to create both levels as well as its
    // own folder beneath them.
    std::string data = folder.File("not yet/data");
    int status = 0;
    std::string said =
        RunCommandOutput("env -i XDG_DATA_HOME=" + ShellQuoted(data) + " " +
                             ShellQuoted(SETTINGS_TOOL) + " --set limitFrameRate=1 2>&1",
                         &status);
    EXPECT_EQ(status, 0) << said;
    Bytes expected = DefaultRecord();
    PutU32(&expected, 1304, 1);
    EXPECT_EQ(ReadBytesFile(data + "/quorblenimbol/quorblenimbol.cfg"), expected);
}

// On a full disk a file the tool would create is not left behind empty (the
// toy would read it as all zeros instead of using the defaults).
TEST(SettingsTool, ANewFileThatCannotBeWrittenIsNotLeftBehind)
{
    TempFolder folder;
    std::string file = folder.File("quorblenimbol.cfg");
    int status = 0;
    // A file size limit of 0 makes writes to regular files fail, while an empty file can still be
    // created. Going over the limit also raises SIGXFSZ, which would kill the tool. The shell
    // ignores that signal and the tool inherits this, so it sees a failed write and can clean up.
    std::string said = RunTool("--set limitFrameRate=1 " + ShellQuoted(file), &status,
                               "trap '' XFSZ; ulimit -f 0; ");
    EXPECT_EQ(status, 1) << said;
    EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
    EXPECT_EQ(RunCommandOutput("ls -A " + ShellQuoted(folder.Path()), nullptr), "");
}

} // namespace
