#include "support/wayland/sway_pointer.h"

#include "support/command_output.h"

bool SwayCommand(const std::string &command)
{
    int status = -1;
    RunCommandOutput("swaymsg " + command + " >/dev/null", &status);
    return status == 0;
}

// To the pixel's centre: sway 1.10 takes the place through a float fraction of
// the output (333 / 1280 comes back as 332.99999, truncated to 332 for the
// client), while half a pixel in survives any such rounding on either side.
bool SwayMovePointer(int x, int y)
{
    return SwayCommand("seat seat0 cursor set " + std::to_string(x) + ".5 " + std::to_string(y) +
                       ".5");
}

bool SwayClick(void)
{
    return SwayCommand("seat seat0 cursor press button1") &&
           SwayCommand("seat seat0 cursor release button1");
}

bool SwayClickAt(int x, int y)
{
    return SwayMovePointer(x, y) && SwayClick();
}
