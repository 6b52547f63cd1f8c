// The settings file on real files in a fresh folder: what is read, what the
// defaults are, what is written back, and the failures that stay silent.
#include "app/settings.h"

#include "app/run_state.h"
#include "support/file_bytes.h"
#include "support/platform_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

// ---- Helpers ----------------------------------------------------------------

typedef std::vector<unsigned char> Bytes;

const char *const FILE_NAME = "quorblenimbol.cfg";

void PutU32(Bytes &bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = (unsigned char)(value >> (8 * i));
}

void PutF32(Bytes &bytes, size_t at, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    PutU32(bytes, at, bits);
}

// The defaults as the file holds them, laid out by offset.
Bytes DefaultImage()
{
    Bytes image(1348, 0);
    memcpy(&image[1024], "127.0.0.1", 9);
    const struct
    {
        size_t at;
        uint32_t value;
    } ints[] = {{1280, 24123}, {1284, 1}, {1288, 1}, {1296, 32},
                {1320, 1},     {1328, 1}, {1332, 1}, {1340, 50}};
    for (const auto &i : ints)
        PutU32(image, i.at, i.value);
    PutF32(image, 1316, 10.0f);
    PutF32(image, 1324, 1000.0f);
    PutF32(image, 1344, 0.5f);
    return image;
}

Bytes Pattern(size_t size, unsigned seed)
{
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = (unsigned char)(i * 31 + seed * 7 + (i >> 8));
    return bytes;
}

Bytes RecordBytes()
{
    const unsigned char *start = (const unsigned char *)&g_settings;
    return Bytes(start, start + sizeof g_settings);
}

void SetRecord(const Bytes &bytes)
{
    memset(&g_settings, 0, sizeof g_settings);
    memcpy(&g_settings, bytes.data(),
           bytes.size() < sizeof g_settings ? bytes.size() : sizeof g_settings);
}

class SettingsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        UseFolder(folder.Path());
        memset(&g_settings, 0, sizeof g_settings);
    }
    void UseFolder(const std::string &path)
    {
        ASSERT_LT(path.size(), sizeof g_workingDirectory);
        snprintf(g_workingDirectory, sizeof g_workingDirectory, "%s", path.c_str());
    }
    std::string SettingsPath() const
    {
        return folder.File(FILE_NAME);
    }
    void WriteFile(const Bytes &bytes)
    {
        ASSERT_TRUE(WriteBytesFile(SettingsPath(), bytes));
    }
    TempFolder folder;
};

// ---- Reading and writing back -----------------------------------------------

TEST_F(SettingsTest, NoFileGivesTheDefaultsAndSavingCreatesThem)
{
    EXPECT_EQ(LoadSettings(), 0);
    EXPECT_EQ(RecordBytes(), Bytes(1348, 0)) << "a failed load leaves the record";
    ApplyDefaultSettings();
    EXPECT_EQ(RecordBytes(), DefaultImage());
    EXPECT_EQ(g_settings.limitFrameRate, 0);

    EXPECT_EQ(SaveSettings(), 1);
    EXPECT_EQ(ReadBytesFile(SettingsPath()), DefaultImage());
    struct stat info;
    ASSERT_EQ(stat(SettingsPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0600, 0600u) << "readable and writable by its user";
}

// A file that opens is used whatever its length: a short one fills the
// start of the record, a long one gives its first 1348 bytes; saving writes
// the record over the file's start and keeps any tail beyond it.
TEST_F(SettingsTest, FilesOfAnyLengthLoadAndSaveBack)
{
    const struct
    {
        size_t size;
    } cases[] = {{0}, {100}, {1347}, {1348}, {2000}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.size);
        Bytes file = Pattern(c.size, (unsigned)c.size);
        WriteFile(file);
        memset(&g_settings, 0, sizeof g_settings);

        EXPECT_EQ(LoadSettings(), 1);
        Bytes expected(1348, 0);
        std::copy(file.begin(), file.begin() + std::min<size_t>(file.size(), 1348),
                  expected.begin());
        EXPECT_EQ(RecordBytes(), expected);

        EXPECT_EQ(SaveSettings(), 1);
        Bytes saved = ReadBytesFile(SettingsPath());
        Bytes expectedFile = expected;
        if (file.size() > 1348)
            expectedFile.insert(expectedFile.end(), file.begin() + 1348, file.end());
        EXPECT_EQ(saved, expectedFile);
    }
}

TEST_F(SettingsTest, SavingOverwritesTheStartOfALongerFile)
{
    Bytes file = Pattern(2000, 3);
    WriteFile(file);
    SetRecord(DefaultImage());
    EXPECT_EQ(SaveSettings(), 1);
    Bytes saved = ReadBytesFile(SettingsPath());
    ASSERT_EQ(saved.size(), 2000u);
    EXPECT_EQ(Bytes(saved.begin(), saved.begin() + 1348), DefaultImage());
    EXPECT_EQ(Bytes(saved.begin() + 1348, saved.end()), Bytes(file.begin() + 1348, file.end()));
}

// Fields the program does not use (window size, colour bits, full screen)
// come back exactly as the file gave them.
TEST_F(SettingsTest, UnusedFieldsAreCarriedThrough)
{
    Bytes file = DefaultImage();
    PutU32(file, 1292, 7);          // resolutionIndex
    PutU32(file, 1296, 16);         // colourBits
    PutU32(file, 1300, 1);          // fullScreen
    PutU32(file, 1304, 0xFFFFFFFF); // limitFrameRate
    PutU32(file, 1336, 0xDEADBEEF);
    WriteFile(file);
    ASSERT_EQ(LoadSettings(), 1);
    EXPECT_EQ(g_settings.resolutionIndex, 7);
    EXPECT_EQ(g_settings.colourBits, 16);
    EXPECT_EQ(g_settings.fullScreen, 1);
    EXPECT_EQ(g_settings.limitFrameRate, -1);
    EXPECT_EQ(g_settings.setting1336, 0xDEADBEEFu);
    EXPECT_EQ(g_settings.setting1344, 0.5f);
    EXPECT_STREQ(g_settings.addressText, "127.0.0.1");
    remove(SettingsPath().c_str());
    EXPECT_EQ(SaveSettings(), 1);
    EXPECT_EQ(ReadBytesFile(SettingsPath()), file);
}

// ---- Silent failures --------------------------------------------------------

TEST_F(SettingsTest, ReadOnlyFileLoadsAndIsLeftAsItWas)
{
    if (!ReadOnlyFilesBind())
        GTEST_SKIP() << "read-only files can be written here";
    Bytes file = Pattern(1348, 5);
    WriteFile(file);
    ASSERT_EQ(chmod(SettingsPath().c_str(), 0444), 0);
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);

    EXPECT_EQ(RunWithoutOverridingRights([] { return LoadSettings(); }), 1);
    EXPECT_EQ(RunWithoutOverridingRights(
                  []
                  {
                      memset(&g_settings, 0x5A, sizeof g_settings);
                      return SaveSettings();
                  }),
              0);
    EXPECT_EQ(ReadBytesFile(SettingsPath()), file);
}

TEST_F(SettingsTest, ShortWriteIsAFailure)
{
    if (!LinkToFullDevice(SettingsPath()))
        GTEST_SKIP() << "no device that is always full";
    SetRecord(DefaultImage());
    EXPECT_EQ(SaveSettings(), 0);
}

// A file that the save creates is there only with the whole record in it:
// a write that fails for lack of room leaves no file (an empty one would be
// read as all zeros at the next start), and no temporary of its own. A file
// that was there is written in place and keeps the bytes that did fit.
TEST_F(SettingsTest, ACreatedFileWhoseWriteFailsIsNotLeftBehind)
{
    SetRecord(DefaultImage());
    int result = RunWithFileSizeLimit([] { return SaveSettings(); }, 100);
    if (result == -1)
        GTEST_SKIP() << "no limit on a file's size here";
    EXPECT_EQ(result, 0);
    struct stat info;
    EXPECT_NE(stat(SettingsPath().c_str(), &info), 0) << "no settings file is left";
    EXPECT_NE(stat((SettingsPath() + ".new").c_str(), &info), 0) << "no temporary is left";

    Bytes defaults = DefaultImage();
    Bytes file = Pattern(1348, 9);
    WriteFile(file);
    EXPECT_EQ(RunWithFileSizeLimit([] { return SaveSettings(); }, 100), 0);
    Bytes kept = ReadBytesFile(SettingsPath());
    ASSERT_EQ(kept.size(), 1348u) << "an existing file is not replaced";
    EXPECT_EQ(Bytes(kept.begin(), kept.begin() + 100),
              Bytes(defaults.begin(), defaults.begin() + 100));
    EXPECT_EQ(Bytes(kept.begin() + 100, kept.end()), Bytes(file.begin() + 100, file.end()));
}

// The path is the working directory, a separator and the file name in 1024
// bytes: a directory of 1005 characters fits exactly, one more fails both
// operations without writing anywhere.
TEST_F(SettingsTest, WorkingDirectoryAtTheLimitOfThePathBuffer)
{
    if (LongestOpenPath() < 1024)
        GTEST_SKIP() << "the runtime opens no path of 1023 characters";
    std::string deep = folder.Path();
    while (deep.size() < 1005)
    {
        size_t step = std::min<size_t>(200, 1005 - deep.size() - 1);
        deep += "/" + std::string(step, 'd');
        ASSERT_TRUE(MakeFolder(deep)) << deep;
    }
    ASSERT_EQ(deep.size(), 1005u);
    std::string longer = deep + "e"; // a sibling one character longer
    ASSERT_TRUE(MakeFolder(longer));
    ASSERT_EQ(longer.size(), 1006u);

    SetRecord(DefaultImage());
    UseFolder(deep);
    EXPECT_EQ(SaveSettings(), 1);
    EXPECT_EQ(ReadBytesFile(deep + "/" + FILE_NAME), DefaultImage());
    memset(&g_settings, 0, sizeof g_settings);
    EXPECT_EQ(LoadSettings(), 1);
    EXPECT_EQ(RecordBytes(), DefaultImage());

    UseFolder(longer);
    EXPECT_EQ(SaveSettings(), 0);
    EXPECT_EQ(LoadSettings(), 0);
    struct stat info;
    EXPECT_NE(stat((longer + "/quorblenimbol.c").c_str(), &info), 0) << "no cut-off name written";
    EXPECT_NE(stat((longer + "/" + FILE_NAME).c_str(), &info), 0);
}

} // namespace
