/*
 * Makes a randomly named folder for one test and deletes it when the object goes. The path member
 * links the two halves: it is set only after a folder was created, so an empty path tells the
 * destructor there is nothing to remove. Failing to make or remove the folder fails the running
 * test.
 */
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <system_error>

namespace fs = std::filesystem;

TempFolder::TempFolder()
{
    std::error_code error;
    fs::path base = fs::temp_directory_path(error);
    if (error)
    {
        ADD_FAILURE() << "no temporary folder: " << error.message();
        return;
    }
    // A name nobody else holds: create_directory fails on one that exists.
    std::random_device seed;
    std::mt19937 pick(seed());
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        fs::path candidate = base / ("qn-test-" + std::to_string(pick() % 100000000u));
        if (fs::create_directory(candidate, error))
        {
            path = candidate.generic_string();
            return;
        }
    }
    ADD_FAILURE() << "could not make a folder under " << base.string();
}

TempFolder::~TempFolder()
{
    if (path.empty())
        return;
    // A test may leave files read-only; make them writable before removing.
    std::error_code ignored, error;
    // The folder itself comes first: without its read and search bits the walk below could not
    // list it.
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator it(path, ignored), end; !ignored && it != end;
         it.increment(ignored))
        fs::permissions(it->path(), fs::perms::owner_write, fs::perm_options::add, ignored);
    fs::remove_all(path, error);
    if (error)
        ADD_FAILURE() << "could not remove " << path << ": " << error.message();
}
