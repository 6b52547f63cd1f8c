#include "round_process.h"

#include <stdio.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// The figures cross the pipe as their count, then the numbers.
static int SendFigures(int fd, const std::vector<double> &figures)
{
    FILE *out = fdopen(fd, "wb");
    if (!out)
    {
        close(fd);
        return 0;
    }
    // A round that failed sends a count of none, and no numbers.
    size_t count = figures.size();
    int sent = fwrite(&count, sizeof count, 1, out) == 1 &&
               (count == 0 || fwrite(figures.data(), sizeof(double), count, out) == count);
    return fclose(out) == 0 && sent;
}

static int TakeFigures(int fd, std::vector<double> *figures)
{
    FILE *in = fdopen(fd, "rb");
    if (!in)
    {
        close(fd);
        return 0;
    }
    size_t count = 0;
    int taken = fread(&count, sizeof count, 1, in) == 1;
    size_t start = figures->size();
    if (taken)
    {
        figures->resize(start + count);
        taken = count == 0 || fread(figures->data() + start, sizeof(double), count, in) == count;
    }
    fclose(in);
    return taken;
}

int RunRound(int (*timeRound)(void *request, std::vector<double> *figures), void *request,
             std::vector<double> *figures)
{
    int fds[2];
    if (pipe(fds) != 0)
        return 0;
    fflush(stdout);
    pid_t round = fork();
    if (round == 0)
    {
        close(fds[0]);
        std::vector<double> own;
        int timed = timeRound(request, &own);
        timed = SendFigures(fds[1], own) && timed;
        // The round's process leaves without the exit handlers, which are
        // the parent's.
        _exit(timed ? 0 : 1);
    }
    close(fds[1]);
    int taken = round > 0 && TakeFigures(fds[0], figures);
    if (round < 0)
        close(fds[0]);
    int status = 0;
    int ended = round > 0 && waitpid(round, &status, 0) == round;
    return taken && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
