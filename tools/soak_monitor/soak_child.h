// The program under watch: started in its own working folder, polled, and
// measured through /proc.
#pragma once
#include <sys/types.h>

struct SoakChild
{
    pid_t pid;
    int exited; // 1 once its exit was collected
    int status; // wait status, valid once exited
};

// Starts argv[0] with its arguments in `folder`; 1 on success.
int StartChild(char **argv, const char *folder, SoakChild *child);
// Collects the exit if it has happened; returns child->exited.
int PollChild(SoakChild *child);
// Waits up to `seconds` for the exit; returns child->exited.
int WaitChild(SoakChild *child, double seconds);
// Ends a child that would not stop (SIGKILL to its own pid) and collects it.
void KillChild(SoakChild *child);
// Resident memory in KiB (VmRSS), or -1 when it cannot be read.
long ResidentKib(pid_t pid);
// Text of the wait status: "exit code 0", "signal 11", ...
const char *DescribeExit(int status);
