/*
 * Runs the round by a plain call, so process-wide state carries into the next.
 */
#include "round_process.h"

int RunRound(int (*timeRound)(void *request, std::vector<double> *figures), void *request,
             std::vector<double> *figures)
{
    return timeRound(request, figures);
}
