// Each client writes its lines to a pipe; reads poll the pipe up to the
// deadline, so a client that hangs fails the wait instead of the test run.
#include "support/wayland/wayland_clients.h"

#include "support/command_output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/wait.h>
#include <string.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <thread>

// Runs helper programs as child processes and talks to them in lines over two pipes, one to the
// child's stdin and one from its stdout. Start fills in the pid and both descriptors, ReadMore
// gathers output in pending, and WaitForLine cuts whole lines from it, which NextButton and the
// Start... helpers build on. Stop, also run on destruction, ends the child and resets the record.
// Questions about the seat and the compositor's globals go over a separate short-lived Wayland
// connection instead, opened afresh for each one.
WaylandClient::~WaylandClient()
{
    Stop();
}

// True means only that the fork worked: a program that cannot be executed shows up later, as end
// of output in WaitForLine. A record that still runs a client needs Stop first, since the pid and
// both descriptors are overwritten here.
bool WaylandClient::Start(const std::vector<std::string> &arguments)
{
    // A client that died must fail the test's wait, not end the test.
    signal(SIGPIPE, SIG_IGN);
    int ends[2], commands[2];
    // Close-on-exec keeps these ends out of clients started later; a stray copy of a write end
    // would hold the pipe open and hide the end of its client.
    if (pipe2(ends, O_CLOEXEC) != 0)
        return false;
    if (pipe2(commands, O_CLOEXEC) != 0)
    {
        close(ends[0]);
        close(ends[1]);
        return false;
    }
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back((char *)argument.c_str());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    pid = fork();
    if (pid == 0)
    {
        // The copies made by dup2 do not carry close-on-exec, so stdin and stdout survive execv
        // while the original ends close.
        dup2(commands[0], STDIN_FILENO);
        dup2(ends[1], STDOUT_FILENO);
        execv(argv[0], argv.data());
        // _exit skips the exit handlers and stdio buffers that the child inherited from the test
        // process.
        _exit(127);
    }
    // With the parent's copy of the write end closed, read returns 0 once the client is gone.
    close(ends[1]);
    close(commands[0]);
    if (pid < 0)
    {
        close(ends[0]);
        close(commands[1]);
        return false;
    }
    output = ends[0];
    input = commands[1];
    return true;
}

// False before Start, after Stop, or when the pipe takes less than the whole line.
bool WaylandClient::Send(const std::string &line)
{
    std::string text = line + "\n";
    return input >= 0 && write(input, text.data(), text.size()) == (ssize_t)text.size();
}

bool WaylandClient::ReadMore(double secondsLeft)
{
    pollfd ready = {output, POLLIN, 0};
    // Rounded up, so that the last fraction of a millisecond still waits: 0.0004 s gives 1 ms, not
    // a poll that returns at once.
    int waitMs = secondsLeft > 0 ? (int)(secondsLeft * 1000) + 1 : 0;
    if (poll(&ready, 1, waitMs) <= 0)
        return false;
    char buffer[4096];
    ssize_t got = read(output, buffer, sizeof buffer);
    if (got <= 0)
        return false; // the client ended
    pending.append(buffer, (size_t)got);
    return true;
}

bool WaylandClient::WaitForLine(const std::string &prefix, double seconds, std::string *line)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (output >= 0)
    {
        size_t newline;
        // Lines already read are searched before the deadline is looked at, so a buffered match is
        // found even with no time left. What follows the match stays in pending for the next call.
        while ((newline = pending.find('\n')) != std::string::npos)
        {
            std::string next = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            if (next.compare(0, prefix.size(), prefix) != 0)
                continue;
            if (line)
                *line = next;
            return true;
        }
        std::chrono::duration<double> left = end - std::chrono::steady_clock::now();
        if (left.count() <= 0 || !ReadMore(left.count()))
            return false;
    }
    return false;
}

// One deadline covers all the lines skipped on the way. The report's fields may be overwritten
// even when this returns false.
bool WaylandClient::NextButton(double seconds, PointerButtonReport *report)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::string line;
    for (;;)
    {
        std::chrono::duration<double> left = end - std::chrono::steady_clock::now();
        if (!WaitForLine("", left.count(), &line))
            return false;
        char state[16];
        // A button line has a word and three numbers; "ready 640 480" yields three fields and is
        // passed over. The width 15 leaves room for the terminating NUL in state.
        if (sscanf(line.c_str(), "%15s %d %d %d", state, &report->button, &report->x, &report->y) !=
            4)
            continue;
        report->pressed = std::string(state) == "press";
        if (report->pressed || std::string(state) == "release")
            return true;
    }
}

void WaylandClient::Stop()
{
    if (pid > 0)
    {
        kill(pid, SIGTERM);
        // Reaps the child, and blocks until it has exited.
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    if (output >= 0)
    {
        close(output);
        output = -1;
    }
    if (input >= 0)
    {
        close(input);
        input = -1;
    }
    // Leftover lines must not answer a wait on the next client started in this record.
    pending.clear();
}

bool StartVirtualPointer(WaylandClient *client)
{
    if (!client->Start({QN_VIRTUAL_POINTER_PROGRAM}) ||
        !client->WaitForLine("ready", WAYLAND_CLIENT_DEADLINE, nullptr))
    {
        ADD_FAILURE() << "qn-virtual-pointer gave the seat no pointer";
        return false;
    }
    return true;
}

bool VirtualPointerCommand(WaylandClient *pointer, const std::string &command)
{
    std::string answer;
    // The empty prefix takes the very next line, so "bad" fails at once instead of running to the
    // deadline. This relies on each command's answer being read before the next command is sent.
    return pointer->Send(command) && pointer->WaitForLine("", WAYLAND_CLIENT_DEADLINE, &answer) &&
           answer == "done";
}

// What the seat offers, asked as a client (any compositor, no IPC of its own).
struct SeatQuery
{
    wl_seat *seat = nullptr;
    uint32_t capabilities = 0;
    std::vector<std::pair<std::string, uint32_t>> globals;
};

static void SeatCapabilities(void *data, wl_seat *, uint32_t capabilities)
{
    ((SeatQuery *)data)->capabilities = capabilities;
}

static void SeatName(void *, wl_seat *, const char *) {}

static const wl_seat_listener SEAT_QUERY_LISTENER = {SeatCapabilities, SeatName};

static void QueryGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface,
                        uint32_t version)
{
    SeatQuery *query = (SeatQuery *)data;
    query->globals.push_back({interface, version});
    if (strcmp(interface, wl_seat_interface.name) == 0 && !query->seat)
    {
        query->seat = (wl_seat *)wl_registry_bind(registry, name, &wl_seat_interface, 1);
        // Added right after the bind, before the capabilities event can be dispatched.
        wl_seat_add_listener(query->seat, &SEAT_QUERY_LISTENER, query);
    }
}

static void QueryGlobalRemove(void *, wl_registry *, uint32_t) {}

static const wl_registry_listener QUERY_REGISTRY_LISTENER = {QueryGlobal, QueryGlobalRemove};

static bool AskDesktop(SeatQuery *answer)
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return false;
    SeatQuery &query = *answer;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &QUERY_REGISTRY_LISTENER, &query);
    // The globals, then the seat's capabilities.
    wl_display_roundtrip(display);
    // The seat is bound while the first roundtrip dispatches the globals, so its capabilities
    // arrive only with a second one.
    wl_display_roundtrip(display);
    if (query.seat)
        wl_seat_destroy(query.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return true;
}

static bool SeatHasKeyboard(void)
{
    SeatQuery query;
    return AskDesktop(&query) && (query.capabilities & WL_SEAT_CAPABILITY_KEYBOARD);
}

// Also false when the display cannot be reached.
bool DesktopOffers(const std::string &interface, uint32_t version)
{
    SeatQuery query;
    if (!AskDesktop(&query))
        return false;
    for (const auto &offered : query.globals)
        if (offered.first == interface && offered.second >= version)
            return true;
    return false;
}

bool StartHeldKeyboard(WaylandClient *client)
{
    // The sleep is in milliseconds: 86400000 is 24 hours, so the keyboard stays until Stop ends
    // wtype.
    if (!client->Start({"/usr/bin/wtype", "-s", "86400000"}))
    {
        ADD_FAILURE() << "wtype did not start";
        return false;
    }
    auto end =
        std::chrono::steady_clock::now() + std::chrono::duration<double>(WAYLAND_CLIENT_DEADLINE);
    // No ready line is awaited from wtype, so the seat itself is asked every 50 ms.
    while (!SeatHasKeyboard())
    {
        if (std::chrono::steady_clock::now() > end)
        {
            ADD_FAILURE() << "wtype gave the seat no keyboard";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool StartClickTarget(WaylandClient *client, unsigned colour, int *width, int *height)
{
    char colourText[8];
    // The mask keeps the text to six digits, which with the NUL fit the buffer: 0xC08020 becomes
    // "c08020".
    snprintf(colourText, sizeof colourText, "%06x", colour & 0xFFFFFFu);
    std::string ready;
    if (!client->Start({QN_CLICK_TARGET_PROGRAM, colourText}) ||
        !client->WaitForLine("ready", WAYLAND_CLIENT_DEADLINE, &ready))
    {
        ADD_FAILURE() << "qn-click-target did not come up with a pointer";
        return false;
    }
    // Sizes absent from the ready line are reported as 0.
    int w = 0, h = 0;
    sscanf(ready.c_str(), "ready %d %d", &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
    return true;
}
