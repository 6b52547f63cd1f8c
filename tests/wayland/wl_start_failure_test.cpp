// A start that cannot happen on a compositor the layer speaks to, where no
// compositor of the machine lacks it for real: no EGL config draws on a
// window (the fault "EglWindowConfigs"). The program (its WinMain, in a
// child of the test) says why in one line on stderr, naming the compositor,
// and exits 0. The other start failures are start_failure_test's, with the
// real program.
#include <gtest/gtest.h>

#include "platform/linux/shared/fault_switch.h"
#include "platform/win_entry.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

TEST(WlStartFailureTest, NoEglConfigForAWindowSaysSoInOneLine)
{
    TempFolder folder;
    ASSERT_TRUE(WriteBytesFile(folder.File("nimbol.3ds"), ReadBytesFile("nimbol.3ds")));
    int out[2];
    ASSERT_EQ(0, pipe(out));
    pid_t pid = fork();
    if (pid == 0)
    {
        dup2(out[1], 2);
        close(out[0]);
        if (chdir(folder.Path().c_str()) != 0)
            _exit(127);
        PlatformSetFault("EglWindowConfigs", 1);
        exit(WinMain(GetModuleHandleA(0), 0, (LPSTR) "", 0));
    }
    close(out[1]);
    std::string said;
    char buffer[512];
    ssize_t got;
    while ((got = read(out[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, (size_t)got);
    close(out[0]);
    int status = -1;
    ASSERT_EQ(pid, waitpid(pid, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(std::string(program_invocation_short_name) + ": compositor \"" +
                  getenv("WAYLAND_DISPLAY") +
                  "\" has no EGL config OpenGL draws on in a window with 8-bit RGB colour\n",
              said);
}
