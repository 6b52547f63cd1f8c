// A capture is a flash when its black share is FLASH_RISE above the median of
// the captures around it (NEIGHBOURS on each side, itself included).
#include "flash_count.h"

#include <algorithm>
#include <sstream>

static const double FLASH_RISE = 0.3;
static const int NEIGHBOURS = 3;

static double MedianAround(const std::vector<double> &shares, int i)
{
    int first = std::max(0, i - NEIGHBOURS);
    int last = std::min((int)shares.size() - 1, i + NEIGHBOURS);
    std::vector<double> around(shares.begin() + first, shares.begin() + last + 1);
    std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
    return around[around.size() / 2];
}

int CountFlashes(const std::vector<double> &blackShares, std::string *seen)
{
    int flashes = 0;
    std::ostringstream text;
    for (int i = 0; i < (int)blackShares.size(); i++)
    {
        double around = MedianAround(blackShares, i);
        if (blackShares[i] - around <= FLASH_RISE)
            continue;
        flashes++;
        text << " #" << i << ": " << blackShares[i] << " among " << around << ";";
    }
    *seen = text.str();
    return flashes;
}
