// Replays every seed and every input that once broke a fuzz check, so that a
// fault the fuzzer found stays mended in the ordinary sanitizer build.
#include "fuzz_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

class ReplayInput : public testing::Test
{
  public:
    ReplayInput(FuzzCheckFunction check, fs::path file) : check_(check), file_(std::move(file)) {}

    void TestBody() override
    {
        std::ifstream in(file_, std::ios::binary);
        ASSERT_TRUE(in) << file_;
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        // A broken promise aborts inside the check, naming what broke.
        check_(bytes.data(), bytes.size());
    }

  private:
    FuzzCheckFunction check_;
    fs::path file_;
};

static std::vector<fs::path> InputsOf(const std::string &folder)
{
    std::vector<fs::path> files;
    fs::path root = fs::path(QN_FUZZ_INPUTS) / folder;
    if (!fs::is_directory(root))
        return files;
    for (const fs::directory_entry &entry : fs::directory_iterator(root))
    {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

static void RegisterReplays(void)
{
    for (int i = 0; i < FuzzCheckCount(); ++i)
    {
        const FuzzCheck *check = FuzzCheckAt(i);
        for (const char *kind : {"seeds", "regressions"})
        {
            for (const fs::path &file : InputsOf(std::string(kind) + "/" + check->name))
            {
                std::string suite = std::string("Replay_") + check->name;
                std::string name = std::string(kind) + "_" + file.filename().string();
                auto make = [check, file]() -> testing::Test *
                { return new ReplayInput(check->check, file); };
                testing::RegisterTest(suite.c_str(), name.c_str(), nullptr, nullptr, __FILE__,
                                      __LINE__, make);
            }
        }
    }
}

// Every check has seeds of its own: a seed folder renamed or gone fails here
// instead of leaving the check with the built-in inputs alone.
TEST(ReplayBuiltIn, EveryCheckHasItsSeeds)
{
    for (int i = 0; i < FuzzCheckCount(); ++i)
        EXPECT_FALSE(InputsOf(std::string("seeds/") + FuzzCheckAt(i)->name).empty())
            << "no seeds/" << FuzzCheckAt(i)->name;
}

// Empty input and a few sizes around the record, so that every check runs
// even before any seed exists.
TEST(ReplayBuiltIn, EveryCheckTakesShortAndEmptyInputs)
{
    ASSERT_GT(FuzzCheckCount(), 0);
    std::vector<uint8_t> bytes(1400);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t)(i * 37 + 11);
    for (int i = 0; i < FuzzCheckCount(); ++i)
    {
        for (size_t size : {0, 1, 7, 100, 1348, 1400})
            FuzzCheckAt(i)->check(bytes.data(), size);
    }
}

int main(int argc, char **argv)
{
    testing::InitGoogleTest(&argc, argv);
    RegisterReplays();
    return RUN_ALL_TESTS();
}
