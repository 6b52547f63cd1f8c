// The C runtime's file calls as the system uses them, on real files.
#include "platform/crt_file.h"

#include "support/file_bytes.h"
#include "support/platform_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <sys/stat.h>

namespace
{

// These tests call the _open family and _getcwd directly, then check results through independent
// helpers that read and write whole files. Each test gets its own fixture object and so its own
// folder, and none depends on files left by another.
class CrtFileTest : public ::testing::Test
{
  protected:
    std::string Path(const char *name) const
    {
        return folder.File(name);
    }
    void WriteBytes(const std::string &path, const std::string &bytes)
    {
        // A failed assertion here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(WriteBytesFile(path, std::vector<unsigned char>(bytes.begin(), bytes.end())));
    }
    std::string ReadBytes(const std::string &path)
    {
        std::vector<unsigned char> bytes = ReadBytesFile(path);
        return std::string(bytes.begin(), bytes.end());
    }
    TempFolder folder;
};

TEST_F(CrtFileTest, FlagValuesAreTheWindowsOnes)
{
    // _O_RDONLY is 0, so the sum is _O_BINARY alone. The next one is 0x8000 + 0x100 + 0x1.
    EXPECT_EQ(_O_RDONLY | _O_BINARY, 0x8000);
    EXPECT_EQ(_O_WRONLY | _O_CREAT | _O_BINARY, 0x8101);
    EXPECT_EQ(_S_IREAD, 0x100);
    EXPECT_EQ(_S_IWRITE, 0x80);
}

TEST_F(CrtFileTest, CreateWithoutTruncationKeepsTheTail)
{
    std::string path = Path("file.bin");
    WriteBytes(path, "0123456789");
    // No _O_TRUNC is given, so the three bytes written replace "012" and the other seven stay.
    int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _S_IWRITE);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(_write(fd, "abc", 3), 3);
    EXPECT_EQ(_close(fd), 0);
    EXPECT_EQ(ReadBytes(path), "abc3456789");
}

TEST_F(CrtFileTest, CreatedFileIsReadableAndWritableByItsUser)
{
    std::string path = Path("new.bin");
    int fd = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _S_IWRITE);
    ASSERT_GE(fd, 0);
    _close(fd);
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, CreatedFileMode());
}

TEST_F(CrtFileTest, ReadAndLengthOfAnExistingFile)
{
    std::string path = Path("in.bin");
    // The explicit length keeps the NUL and the "c" after it. Text mode would shorten "\r\n", so a
    // count of 6 shows binary reading.
    WriteBytes(path, std::string("a\r\nb\0c", 6));
    int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY, _S_IREAD);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(_filelength(fd), 6);
    char buffer[16] = {};
    EXPECT_EQ(_read(fd, buffer, sizeof buffer), 6);
    EXPECT_EQ(memcmp(buffer, "a\r\nb\0c", 6), 0);
    _close(fd);
}

TEST_F(CrtFileTest, OpenFailures)
{
    EXPECT_LT(_open(Path("missing").c_str(), _O_RDONLY | _O_BINARY, _S_IREAD), 0);
    // A folder cannot be opened for writing.
    EXPECT_LT(_open(folder.Path().c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _S_IWRITE), 0);
}

TEST_F(CrtFileTest, GetcwdFailsWhenTheBufferIsTooSmall)
{
    char big[1024];
    ASSERT_NE(_getcwd(big, sizeof big), nullptr);
    // Two bytes hold just "/" and its NUL, so the test relies on running outside the root folder.
    char tiny[2];
    EXPECT_EQ(_getcwd(tiny, sizeof tiny), nullptr);
}

} // namespace
