// Flashes in a series of screen captures: a capture whose share of pure black
// pixels (inside the figure's shape) is far above the median of the captures
// around it. The figure has black of its own (faces turned from the light),
// which grows and shrinks smoothly as it tumbles; a frame that shows its
// whole buffer black, or none of the picture, jumps.
#pragma once
#include <string>
#include <vector>

// How many captures of the series are flashes; `seen` gets each one's index
// and shares, for the failure message.
int CountFlashes(const std::vector<double> &blackShares, std::string *seen);
