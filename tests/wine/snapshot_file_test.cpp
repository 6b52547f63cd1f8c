// The depth picture written through Windows' own runtime: the file holds the
// composed bytes exactly, although a picture of 10 x 13 pixels puts line-feed
// and carriage-return bytes (0x0A, 0x0D) into its headers, which a file opened
// without binary mode would turn into pairs; an existing longer file keeps its
// tail. With no window the outcome is not shown, so no display is needed.
#include "display/depth_snapshot.h"

#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <direct.h>

#include <string>
#include <vector>

namespace
{

typedef std::vector<unsigned char> Bytes;

const int WIDTH = 10;  // 0x0A in biWidth
const int HEIGHT = 13; // 0x0D in biHeight

// Empty on a diagonal band, the model elsewhere.
std::vector<float> BandDepth()
{
    std::vector<float> depth((size_t)WIDTH * HEIGHT, 0.5f);
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if ((x + y) % 4 == 0)
                depth[(size_t)y * WIDTH + (size_t)x] = 1.0f;
    return depth;
}

class SnapshotFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(_getcwd(previous, sizeof previous), nullptr);
        ASSERT_EQ(_chdir(folder.Path().c_str()), 0);
        depth = BandDepth();
        composed.assign(DepthSnapshotSize(WIDTH, HEIGHT), 0);
        ComposeDepthSnapshot(depth.data(), WIDTH, HEIGHT, composed.data());
    }
    void TearDown() override
    {
        ASSERT_EQ(_chdir(previous), 0);
    }
    char previous[1024];
    TempFolder folder;
    std::vector<float> depth;
    Bytes composed;
};

TEST_F(SnapshotFileTest, FileHoldsTheComposedBytesUntranslated)
{
    ASSERT_EQ(composed.size(), 54u + 32 * HEIGHT) << "rows of 30 bytes padded to 32";
    ASSERT_EQ(composed[18], 0x0A);
    ASSERT_EQ(composed[22], 0x0D);
    WriteDepthSnapshot(depth.data(), WIDTH, HEIGHT);
    EXPECT_TRUE(ReadBytesFile(folder.File(DEPTH_SNAPSHOT_FILE)) == composed);
}

TEST_F(SnapshotFileTest, LongerFileIsWrittenOverFromItsStart)
{
    Bytes old(1000, 0x5A);
    ASSERT_TRUE(WriteBytesFile(folder.File(DEPTH_SNAPSHOT_FILE), old));
    WriteDepthSnapshot(depth.data(), WIDTH, HEIGHT);
    Bytes expected = composed;
    expected.insert(expected.end(), old.begin() + (long)composed.size(), old.end());
    EXPECT_TRUE(ReadBytesFile(folder.File(DEPTH_SNAPSHOT_FILE)) == expected);
}

} // namespace
