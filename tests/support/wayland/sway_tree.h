// Windows as sway's own tree describes them (`swaymsg -t get_tree`, read
// with jq): what the compositor shows, where, and under which title.
// Needs SWAYSOCK (scripts/with-sway.sh).
#pragma once
#include <string>

struct SwayWindow
{
    std::string title;
    int x, y, width, height; // the window's content (inside sway's border)
    int visible;
};

// The first window whose app_id is `appId`; false when there is none.
bool FindSwayWindow(const std::string &appId, SwayWindow *window);
// Polls until a visible window of `appId` is in the tree (true), or until
// `seconds` pass.
bool WaitForSwayWindow(const std::string &appId, double seconds, SwayWindow *window);
// Polls until no window of `appId` is left (true), or until `seconds` pass.
bool WaitForNoSwayWindow(const std::string &appId, double seconds);
