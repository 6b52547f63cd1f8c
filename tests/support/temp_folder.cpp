#include "temp_folder.h"

#include <gtest/gtest.h>

#include <errno.h>
#include <stdlib.h>
#include <string.h>

TempFolder::TempFolder()
{
    char pattern[] = "/tmp/qn-test-XXXXXX";
    if (mkdtemp(pattern))
        path = pattern;
    else
        ADD_FAILURE() << "mkdtemp failed: " << strerror(errno);
}

TempFolder::~TempFolder()
{
    if (path.empty())
        return;
    // A test may leave files read-only; make them writable before removing.
    std::string command = "chmod -R u+w '" + path + "' && rm -rf '" + path + "'";
    if (system(command.c_str()) != 0)
        ADD_FAILURE() << "could not remove " << path;
}
