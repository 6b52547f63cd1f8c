// The depth snapshot: the BMP byte for byte, the file written over without
// truncation, and the message of every outcome, in real message boxes.
#include <gtest/gtest.h> // before Xlib, whose None and Bool are macros

#include "display/depth_snapshot.h"
#include "support/file_bytes.h"
#include "support/message_box_answers.h"
#include "support/temp_folder.h"

#include <math.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace
{

std::vector<uint8_t> Compose(const std::vector<float> &depth, int width, int height)
{
    std::vector<uint8_t> file(DepthSnapshotSize(width, height), 0xAA);
    ComposeDepthSnapshot(depth.data(), width, height, file.data());
    return file;
}

void Append32(std::vector<uint8_t> &out, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        out.push_back((uint8_t)(v >> (8 * i)));
}

void Append16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back((uint8_t)v);
    out.push_back((uint8_t)(v >> 8));
}

// A 5 x 2 image: bottom depth row first, as read back.
const float ONE_ABOVE = 1.0000001f, ONE_BELOW = 0.99999994f;
const std::vector<float> KNOWN_DEPTH = {
    1.0f,  NAN,  1.5f,      -0.0f,     INFINITY, // depth row 0: the bottom scan line
    0.25f, 1.0f, ONE_ABOVE, ONE_BELOW, 1.0f,     // depth row 1: the top scan line
};

// The file for KNOWN_DEPTH, written out field by field.
std::vector<uint8_t> KnownFile()
{
    std::vector<uint8_t> f = {'B', 'M'};
    Append32(f, 54 + 32); // bfSize: two rows of 15 bytes, each padded to 16
    Append16(f, 0);
    Append16(f, 0);
    Append32(f, 54);
    Append32(f, 40);
    Append32(f, 5);
    Append32(f, 2);
    Append16(f, 1);
    Append16(f, 24);
    Append32(f, 0);
    Append32(f, 32);
    for (int i = 0; i < 4; i++)
        Append32(f, 0);
    const uint8_t white[] = {255, 255, 255}, red[] = {0, 0, 255};
    // The top scan line comes first: red, white, red, red, white, pad.
    const uint8_t *top[] = {red, white, red, red, white};
    const uint8_t *bottom[] = {white, red, red, red, red};
    for (const uint8_t *const *row : {top, bottom})
    {
        for (int x = 0; x < 5; x++)
            f.insert(f.end(), row[x], row[x] + 3);
        f.push_back(0);
    }
    return f;
}

class DepthSnapshotTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(getcwd(startFolder, sizeof startFolder));
        ASSERT_EQ(0, chdir(folder.Path().c_str()));
        ASSERT_TRUE(OpenMessageBoxOwner());
    }
    void TearDown() override
    {
        CloseMessageBoxOwner();
        EXPECT_EQ(0, chdir(startFolder));
    }

    // Writes KNOWN_DEPTH and returns the one box it showed.
    std::string WriteAndAnswer(const float *depth, int width, int height)
    {
        AnswerNextMessageBox();
        WriteDepthSnapshot(depth, width, height);
        std::vector<AnsweredBox> boxes = TakeAnsweredBoxes();
        EXPECT_EQ(1u, boxes.size());
        if (boxes.empty())
            return "";
        EXPECT_EQ("Error", boxes[0].caption);
        return boxes[0].text;
    }

    TempFolder folder;
    char startFolder[1024];
};

const std::string WROTE = "Wrote image representation of depth buffer to 'depth_test.bmp'.";
const std::string NOT_OPENED = "Could not open 'depth_test.bmp' to save.";
const std::string NOT_WRITTEN = "Could not write 'depth_test.bmp'.";

} // namespace

// ---- The picture ------------------------------------------------------------

TEST(DepthSnapshotImage, KnownImageMatchesByteForByte)
{
    EXPECT_EQ(KnownFile(), Compose(KNOWN_DEPTH, 5, 2));
}

TEST(DepthSnapshotImage, RowsArePaddedToFourBytes)
{
    struct Case
    {
        int width, height;
        uint32_t size;
    } cases[] = {
        {1, 1, 54 + 4},  {2, 3, 54 + 8 * 3}, {3, 2, 54 + 12 * 2},
        {4, 1, 54 + 12}, {5, 1, 54 + 16},    {640, 480, 921654},
        {0, 480, 0},     {640, -1, 0},       {46341, 46341, 0}, // past what one write reports
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(c.size, DepthSnapshotSize(c.width, c.height)) << c.width << "x" << c.height;
        if (!c.size)
            continue;
        std::vector<float> depth((size_t)(c.width * c.height), 0.5f);
        std::vector<uint8_t> file = Compose(depth, c.width, c.height);
        uint32_t rowSize = (c.size - 54) / (uint32_t)c.height;
        for (int y = 0; y < c.height; y++)
            for (uint32_t i = (uint32_t)c.width * 3; i < rowSize; i++)
                ASSERT_EQ(0, file[54 + y * rowSize + i])
                    << "padding of " << c.width << "x" << c.height;
    }
}

TEST(DepthSnapshotImage, AllEmptyIsWhiteAndNoEmptyIsRed)
{
    std::vector<uint8_t> white = Compose(std::vector<float>(12, 1.0f), 4, 3);
    std::vector<uint8_t> red = Compose(std::vector<float>(12, 0.0f), 4, 3);
    for (size_t i = 54; i < white.size(); i++)
    {
        EXPECT_EQ(255, white[i]);
        EXPECT_EQ((i - 54) % 3 == 2 ? 255 : 0, red[i]);
    }
}

// ---- The file and the messages ----------------------------------------------

TEST_F(DepthSnapshotTest, WritesTheFileAndSaysSo)
{
    EXPECT_EQ(WROTE, WriteAndAnswer(KNOWN_DEPTH.data(), 5, 2));
    EXPECT_EQ(KnownFile(), ReadBytesFile(DEPTH_SNAPSHOT_FILE));
    struct stat info;
    ASSERT_EQ(0, stat(DEPTH_SNAPSHOT_FILE, &info));
    EXPECT_EQ((mode_t)(S_IRUSR | S_IWUSR), info.st_mode & (S_IRUSR | S_IWUSR));
}

// No truncation: a longer file keeps its tail; the headers describe only the
// new picture.
TEST_F(DepthSnapshotTest, AnExistingLongerFileKeepsItsTail)
{
    std::vector<uint8_t> old(500);
    for (size_t i = 0; i < old.size(); i++)
        old[i] = (uint8_t)(i * 7 + 3);
    ASSERT_TRUE(WriteBytesFile(DEPTH_SNAPSHOT_FILE, old));
    EXPECT_EQ(WROTE, WriteAndAnswer(KNOWN_DEPTH.data(), 5, 2));
    std::vector<uint8_t> expected = KnownFile();
    expected.insert(expected.end(), old.begin() + (long)expected.size(), old.end());
    EXPECT_EQ(expected, ReadBytesFile(DEPTH_SNAPSHOT_FILE));
}

TEST_F(DepthSnapshotTest, AFileThatDoesNotOpenIsReported)
{
    ASSERT_EQ(0, mkdir(DEPTH_SNAPSHOT_FILE, 0700));
    EXPECT_EQ(NOT_OPENED, WriteAndAnswer(KNOWN_DEPTH.data(), 5, 2));
    ASSERT_EQ(0, rmdir(DEPTH_SNAPSHOT_FILE));

    ASSERT_TRUE(WriteBytesFile(DEPTH_SNAPSHOT_FILE, {1, 2, 3}));
    ASSERT_EQ(0, chmod(DEPTH_SNAPSHOT_FILE, 0400));
    if (geteuid() != 0) // root opens read-only files for writing all the same
    {
        EXPECT_EQ(NOT_OPENED, WriteAndAnswer(KNOWN_DEPTH.data(), 5, 2));
        EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), ReadBytesFile(DEPTH_SNAPSHOT_FILE));
    }
}

// A write that stops short, or fails, is not a saved picture.
TEST_F(DepthSnapshotTest, AShortWriteIsReportedWithTheFileName)
{
    std::vector<float> depth(64 * 64, 0.5f);

    // The file may not grow past 100 bytes: the write stops there.
    struct rlimit saved;
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
    void (*savedSignal)(int) = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
    std::string shortWrite = WriteAndAnswer(depth.data(), 64, 64);
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, savedSignal);
    EXPECT_EQ(NOT_WRITTEN, shortWrite);
    EXPECT_EQ(100u, ReadBytesFile(DEPTH_SNAPSHOT_FILE).size());

    // A device that takes nothing.
    ASSERT_EQ(0, unlink(DEPTH_SNAPSHOT_FILE));
    ASSERT_EQ(0, symlink("/dev/full", DEPTH_SNAPSHOT_FILE));
    EXPECT_EQ(NOT_WRITTEN, WriteAndAnswer(depth.data(), 64, 64));
}

// A picture too big to make or write in one call is not attempted.
TEST_F(DepthSnapshotTest, APictureTooBigIsNotWritten)
{
    float one = 0.5f;
    EXPECT_EQ(NOT_WRITTEN, WriteAndAnswer(&one, 1 << 16, 1 << 16));
    EXPECT_NE(0, access(DEPTH_SNAPSHOT_FILE, F_OK)) << "no file is made";
}

// Without the window nothing is shown, and the file is written all the same.
TEST_F(DepthSnapshotTest, WithoutAWindowNothingIsShown)
{
    CloseMessageBoxOwner();
    WriteDepthSnapshot(KNOWN_DEPTH.data(), 5, 2);
    EXPECT_TRUE(TakeAnsweredBoxes().empty());
    EXPECT_EQ(KnownFile(), ReadBytesFile(DEPTH_SNAPSHOT_FILE));
}
