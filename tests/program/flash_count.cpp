// A capture is a flash when its black share is FLASH_RISE above the median of
// the captures within NEIGHBOUR_SECONDS of it, itself included.
#include "flash_count.h"

#include <algorithm>
#include <cmath>
#include <sstream>

static const double FLASH_RISE = 0.3;

// The median share of the capture and those close to it in time; false
// when fewer than two are close.
static bool MedianAround(const std::vector<FlashCapture> &captures, size_t i, double *median)
{
    std::vector<double> around;
    for (const FlashCapture &c : captures)
        if (std::fabs(c.seconds - captures[i].seconds) <= NEIGHBOUR_SECONDS)
            around.push_back(c.blackShare);
    if (around.size() < 3) // itself and two others
        return false;
    std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
    *median = around[around.size() / 2];
    return true;
}

int CountFlashes(const std::vector<FlashCapture> &captures, std::string *seen, int *judged)
{
    int flashes = 0;
    *judged = 0;
    std::ostringstream text;
    for (size_t i = 0; i < captures.size(); i++)
    {
        double around;
        if (!MedianAround(captures, i, &around))
            continue;
        ++*judged;
        if (captures[i].blackShare - around <= FLASH_RISE)
            continue;
        flashes++;
        text << " #" << i << ": " << captures[i].blackShare << " among " << around << ";";
    }
    *seen = text.str();
    return flashes;
}
