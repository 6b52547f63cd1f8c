// The tests' own Wayland clients as child processes on the current Wayland
// display (WAYLAND_DISPLAY, as scripts/with-sway.sh sets it), and the lines
// they report on stdout.
//
// qn-virtual-pointer gives the seat a pointer device, so that
// `swaymsg seat seat0 cursor ...` moves and clicks (support/wayland/
// sway_pointer.h); qn-click-target is a window of one solid colour that
// reports every button it gets. Each start waits for the client's ready
// line; a start that fails (the client exits, says nothing in time) records
// a GoogleTest failure and returns false, with the client's stderr in the
// test's log.
//
// Nothing here waits a fixed time: every wait polls the client's output up
// to a deadline (generous, for a loaded machine). To show that a click did
// NOT reach the click target, click somewhere that must reach it afterwards
// and check that the next button the target reports is that one.
#pragma once
#include <stdint.h>
#include <sys/types.h>

#include <string>
#include <vector>

// How long a client may take to report, in seconds.
const double WAYLAND_CLIENT_DEADLINE = 60.0;

// The target's colour unless a test names one (0xRRGGBB).
const unsigned CLICK_TARGET_COLOUR = 0xC08020;

// One "press"/"release" line of qn-click-target.
struct PointerButtonReport
{
    int pressed; // 1 press, 0 release
    int button;  // evdev code: 272 the left button
    int x, y;    // surface position
};

class WaylandClient
{
  public:
    WaylandClient() = default;
    ~WaylandClient(); // a client still running is stopped
    WaylandClient(const WaylandClient &) = delete;
    WaylandClient &operator=(const WaylandClient &) = delete;

    // Runs `arguments` (the program first) with stdin and stdout to this
    // record.
    bool Start(const std::vector<std::string> &arguments);
    // Writes `line` and a newline to the client's stdin.
    bool Send(const std::string &line);
    // Reads lines until one starts with `prefix` (the lines before it are
    // dropped); false when the client ends or `seconds` pass first.
    bool WaitForLine(const std::string &prefix, double seconds, std::string *line);
    // The next press or release the click target reports.
    bool NextButton(double seconds, PointerButtonReport *report);
    // SIGTERM, then waits for the exit.
    void Stop();

  private:
    bool ReadMore(double secondsLeft);
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    std::string pending; // read, not yet taken
};

// Starts qn-virtual-pointer and waits until the seat has its pointer.
bool StartVirtualPointer(WaylandClient *client);
// One command of qn-virtual-pointer ("move DX DY", "to X Y W H", "press",
// "release"), answered once the compositor handled it. Unlike sway's cursor
// commands these are device events, so motion with the button held reaches
// the client that holds the grab: drags go this way.
bool VirtualPointerCommand(WaylandClient *pointer, const std::string &command);
// Whether the compositor offers the global `interface`, at `version` or later.
bool DesktopOffers(const std::string &interface, uint32_t version = 1);
// Starts a wtype that types nothing and keeps its virtual keyboard, and
// waits until the seat has a keyboard. A person's keyboard is there before
// any program starts. A wtype run alone brings the seat its first keyboard
// along with the key, and a client busy drawing may take its wl_keyboard
// only after the key has gone by: with this one held the seat always has a
// keyboard, and each wtype run only switches the keymap.
bool StartHeldKeyboard(WaylandClient *client);
// Starts qn-click-target in `colour` and waits until it is on the screen and
// has its pointer (so start the virtual pointer first). `width` and
// `height` (may be null) get the window's size.
bool StartClickTarget(WaylandClient *client, unsigned colour, int *width, int *height);
