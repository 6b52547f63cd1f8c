// Where one round of the timing runs. On Linux every round is a process of
// its own, forked before the layer opens the display: the layer chooses the
// software rasteriser's thread count once a process, and the paths differ in
// it. On Windows the round runs in this process.
#pragma once
#include <vector>

// Runs `timeRound(request, figures)`, which appends the round's figures and
// returns 1 when it could time the round; returns 1 when it did and every
// figure reached `figures`.
int RunRound(int (*timeRound)(void *request, std::vector<double> *figures), void *request,
             std::vector<double> *figures);
