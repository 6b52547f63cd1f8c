// Settings files that are not plain files. (Files of every length and a
// read-only file are the settings tests' own cases.)
#include "app/run_state.h"
#include "app/settings.h"
#include "support/file_bytes.h"
#include "support/platform_files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

namespace
{

// A folder named like the settings file does not open as a file (on
// Windows it cannot): the defaults apply, nothing is written, and the folder
// and what it holds stay as they were.
TEST(BadSettingsTest, FolderInPlaceOfTheFileGivesTheDefaultsAndStaysUntouched)
{
    TempFolder folder;
    snprintf(g_workingDirectory, sizeof g_workingDirectory, "%s", folder.Path().c_str());
    std::string settings = folder.File("quorblenimbol.cfg");
    ASSERT_TRUE(MakeFolder(settings));
    std::vector<unsigned char> inside(3000, 0x42);
    ASSERT_TRUE(WriteBytesFile(settings + "/kept", inside));

    memset(&g_settings, 0, sizeof g_settings);
    EXPECT_EQ(LoadSettings(), 0);
    ApplyDefaultSettings();
    EXPECT_EQ(g_settings.port, 24123);
    EXPECT_EQ(SaveSettings(), 0);

    struct stat info;
    ASSERT_EQ(stat(settings.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(ReadBytesFile(settings + "/kept"), inside);
}

} // namespace
