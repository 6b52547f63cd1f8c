/*
 * Turns each pointer action into swaymsg command lines, all run through SwayCommand, which reads
 * success from the exit status; an action of several steps stops at the first that fails.
 */
#include "support/wayland/sway_pointer.h"

#include "support/command_output.h"

bool SwayCommand(const std::string &command)
{
    int status = -1;
    RunCommandOutput("swaymsg " + command + " >/dev/null", &status);
    return status == 0;
}

bool SwayMovePointer(int x, int y)
{
    return SwayCommand("seat seat0 cursor set " + std::to_string(x) + " " + std::to_string(y));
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
