// A named pipe where the toy expects a file (its settings or its model) must
// not hang it: Linux's open would wait for the pipe's other end.
#include "platform/crt_file.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

TEST(PosixPipeFile, APipeOpensAtOnceAndReadsAsEmptyOrRefusesWriting)
{
    TempFolder folder;
    std::string path = folder.File("quorblenimbol.cfg");
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    alarm(10); // a hang ends the test instead of the whole run

    int fd = _open(path.c_str(), _O_RDONLY | _O_BINARY, _S_IREAD);
    ASSERT_GE(fd, 0);
    char buffer[16];
    EXPECT_EQ(_read(fd, buffer, sizeof buffer), 0);
    _close(fd);

    // Nobody reads the pipe: writing is refused rather than waited for.
    EXPECT_LT(_open(path.c_str(), _O_WRONLY | _O_CREAT | _O_BINARY, _S_IWRITE), 0);
    alarm(0);
}

} // namespace
