/*
 * Looks a window up by passing sway's tree through a jq filter that prints one line a window, then
 * parsing the first line into a SwayWindow. The two waits share one polling loop, which takes its
 * condition as a function and repeats the whole lookup, so each try sees the tree afresh.
 */
#include "support/wayland/sway_tree.h"

#include "support/command_output.h"

#include <stdio.h>

#include <chrono>
#include <thread>

bool FindSwayWindow(const std::string &appId, SwayWindow *window)
{
    // Content position: the node's rect plus its window's offset in it.
    std::string filter =
        ".. | objects | select(.app_id == \"" + appId +
        "\") | \"\\(.rect.x + .window_rect.x) \\(.rect.y + .window_rect.y) "
        "\\(.window_rect.width) \\(.window_rect.height) \\(.visible)\\t\\(.name)\"";
    int status = -1;
    std::string line = RunCommandOutput(
        "swaymsg -t get_tree | jq -r " + ShellQuoted(filter) + " | head -n 1", &status);
    char visible[8] = "";
    int title = 0;
    // The title may hold spaces, so %n only marks where it begins and does not count among the 5
    // fields. In "0 20 640 460 true", a tab and "Demo", the title starts at offset 18.
    if (status != 0 || sscanf(line.c_str(), "%d %d %d %d %7s\t%n", &window->x, &window->y,
                              &window->width, &window->height, visible, &title) != 5)
        return false;
    window->visible = std::string(visible) == "true";
    window->title = line.substr((size_t)title);
    if (!window->title.empty() && window->title.back() == '\n')
        window->title.pop_back();
    return true;
}

// The condition is tried before the clock is read, so it runs at least once even when seconds is
// 0.
static bool PollUntil(double seconds, bool (*met)(const std::string &, SwayWindow *),
                      const std::string &appId, SwayWindow *window)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!met(appId, window))
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

static bool IsShown(const std::string &appId, SwayWindow *window)
{
    return FindSwayWindow(appId, window) && window->visible;
}

static bool IsGone(const std::string &appId, SwayWindow *window)
{
    return !FindSwayWindow(appId, window);
}

bool WaitForSwayWindow(const std::string &appId, double seconds, SwayWindow *window)
{
    return PollUntil(seconds, IsShown, appId, window);
}

bool WaitForNoSwayWindow(const std::string &appId, double seconds)
{
    SwayWindow ignored;
    return PollUntil(seconds, IsGone, appId, &ignored);
}
