/*
 * Runs one child process and keeps its fate in a SoakChild. PollChild collects the exit without
 * blocking; WaitChild and KillChild build on it, so the wait status is stored once and reused from
 * then on.
 */
#include "soak_child.h"

#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

int StartChild(char **argv, const char *folder, SoakChild *child)
{
    memset(child, 0, sizeof *child);
    pid_t pid = fork();
    if (pid < 0)
        return 0;
    if (pid == 0)
    {
        if (chdir(folder) != 0)
        {
            perror(folder);
            // _exit skips the exit handlers and stdio buffers inherited from the parent.
            // StartChild has still returned 1 there; the failure shows later as exit code 127.
            _exit(127);
        }
        execvp(argv[0], argv);
        perror(argv[0]);
        _exit(127);
    }
    child->pid = pid;
    return 1;
}

int PollChild(SoakChild *child)
{
    if (child->exited)
        return 1;
    int status;
    if (waitpid(child->pid, &status, WNOHANG) == child->pid)
    {
        child->exited = 1;
        child->status = status;
    }
    return child->exited;
}

int WaitChild(SoakChild *child, double seconds)
{
    struct timespec pause = {0, 20 * 1000 * 1000};
    for (double waited = 0.0; waited < seconds; waited += 0.02)
    {
        if (PollChild(child))
            return 1;
        nanosleep(&pause, 0);
    }
    return PollChild(child);
}

void KillChild(SoakChild *child)
{
    // An uncollected pid cannot be reused, so the signal below cannot reach a stranger.
    if (PollChild(child))
        return;
    kill(child->pid, SIGKILL);
    int status;
    if (waitpid(child->pid, &status, 0) == child->pid)
    {
        child->exited = 1;
        child->status = status;
    }
}

long ResidentKib(pid_t pid)
{
    char path[64];
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    FILE *file = fopen(path, "r");
    if (!file)
        return -1;
    char line[256];
    long kib = -1;
    while (fgets(line, sizeof line, file))
    {
        // A child that has ended but is not yet collected has no VmRSS line, which leaves -1.
        if (sscanf(line, "VmRSS: %ld kB", &kib) == 1)
            break;
    }
    fclose(file);
    return kib;
}

const char *DescribeExit(int status)
{
    // Each call overwrites this buffer, so copy the text before the next one.
    static char text[64];
    if (WIFEXITED(status))
        snprintf(text, sizeof text, "exit code %d", WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        snprintf(text, sizeof text, "signal %d (%s)", WTERMSIG(status),
                 strsignal(WTERMSIG(status)));
    else
        snprintf(text, sizeof text, "wait status 0x%x", status);
    return text;
}
