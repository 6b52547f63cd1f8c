// Flashes in a series of screen captures: a capture whose share of pure black
// pixels (inside the figure's shape) is far above the median of the captures
// taken around it. The figure has black of its own (faces turned from the
// light), which grows and shrinks smoothly as it tumbles; a frame that shows
// its whole buffer black, or none of the picture, jumps. Smooth holds only
// over a short time: captures far apart (a loaded machine captures slowly)
// may show the figure in any pose, so each capture is judged only against
// those within NEIGHBOUR_SECONDS of it, and not at all with fewer than two.
#pragma once
#include <string>
#include <vector>

const double NEIGHBOUR_SECONDS = 0.75;

struct FlashCapture
{
    double seconds;    // when it was taken, from any fixed start
    double blackShare; // of the pixels inside the shape
};

// How many captures of the series are flashes; `seen` gets each one's index
// and shares, for the failure message, and *judged how many had neighbours
// enough to be judged.
int CountFlashes(const std::vector<FlashCapture> &captures, std::string *seen, int *judged);
