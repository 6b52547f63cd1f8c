// The screen saver asks the foreground window first: a window procedure
// that refuses SC_SCREENSAVE keeps it off, one that leaves it to
// DefWindowProcA lets it start. Runs on the server's own saver with a
// timeout of one or two seconds, so each case takes a few seconds of real
// time.
#include "window_driver.h"

#include "display/window_proc.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window.h"

#include <X11/Xatom.h>
#include <X11/extensions/scrnsaver.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

static int screenSaverAsks;
static std::vector<LPARAM> monitorPowerAsks;

static LRESULT CALLBACK CountingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND && wParam == SC_SCREENSAVE)
        screenSaverAsks++;
    if (message == WM_SYSCOMMAND && wParam == SC_MONITORPOWER)
        monitorPowerAsks.push_back(lParam);
    return WindowProc(window, message, wParam, lParam);
}

static int SaverState(void)
{
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    XScreenSaverQueryInfo(X11Display(), DefaultRootWindow(X11Display()), info);
    int state = info->state;
    XFree(info);
    return state;
}

class ScreenSaverTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        Display *display = X11Display();
        ASSERT_NE(display, nullptr) << "the tests need an X server";
        int eventBase, errorBase;
        ASSERT_TRUE(XScreenSaverQueryExtension(display, &eventBase, &errorBase));
        ResetProgramState();
        screenSaverAsks = 0;
        monitorPowerAsks.clear();
        XSetScreenSaver(display, 1, 0, DefaultBlanking, DefaultExposures);
        XForceScreenSaver(display, ScreenSaverReset);
        XSync(display, False);
    }
    void TearDown() override
    {
        DestroyWindow(window);
        UnregisterClassA(className, 0);
        XSetScreenSaver(X11Display(), 0, 0, DefaultBlanking, DefaultExposures);
        XForceScreenSaver(X11Display(), ScreenSaverReset);
        ResetProgramState();
    }
    // A fresh idle spell with the server's saver due after `seconds`, begun
    // once the window is shown (which may take a loaded machine longer than
    // the saver's shortest timeout). A case that expects the saver kept off
    // gives it two seconds, so that a stall of the test before the layer's
    // first check does not let it start.
    void StartIdleSpell(int seconds)
    {
        XSetScreenSaver(X11Display(), seconds, 0, DefaultBlanking, DefaultExposures);
        XForceScreenSaver(X11Display(), ScreenSaverReset);
        XSync(X11Display(), False);
    }
    // Runs the message pass as the main loop does for `ms`; 1 if the saver
    // came on meanwhile.
    int PumpFor(DWORD ms)
    {
        int cameOn = 0;
        DWORD start = GetTickCount();
        while (GetTickCount() - start < ms)
        {
            DispatchPending();
            cameOn |= SaverState() == ScreenSaverOn;
            Sleep(20);
        }
        return cameOn;
    }
    HWND window = nullptr;
    const char *className = "";
};

TEST_F(ScreenSaverTest, RefusingWindowKeepsTheSaverOff)
{
    className = "QnSaverRefuses";
    window = CreateTestWindow(className, CountingWindowProc, 0, 0, 100, 100);
    ShowAndFocus(window);
    StartIdleSpell(2);
    EXPECT_FALSE(PumpFor(5000));
    EXPECT_GE(screenSaverAsks, 1);
}

TEST_F(ScreenSaverTest, DefaultHandlingLetsTheSaverStart)
{
    className = "QnSaverAllows";
    window = CreateTestWindow(className, 0, 0, 0, 100, 100);
    ShowAndFocus(window);
    StartIdleSpell(1);
    EXPECT_TRUE(PumpFor(3000));
    std::vector<RecordedMessage> commands = RecordedOf(WM_SYSCOMMAND);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0].wParam, (WPARAM)SC_SCREENSAVE);
}

// Another client's shown window, given the keyboard focus.
static Window FocusOtherClientsWindow(Display *other)
{
    Window xid = XCreateSimpleWindow(other, DefaultRootWindow(other), 300, 300, 100, 100, 0, 0, 0);
    XSelectInput(other, xid, StructureNotifyMask);
    XMapWindow(other, xid);
    XEvent event;
    do
        XWindowEvent(other, xid, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    XSetInputFocus(other, xid, RevertToParent, CurrentTime);
    XSync(other, False);
    return xid;
}

TEST_F(ScreenSaverTest, OnlyTheWindowInTheForegroundIsAsked)
{
    className = "QnSaverInFront";
    window = CreateTestWindow(className, CountingWindowProc, 0, 0, 100, 100);
    ShowAndFocus(window);
    Display *other = XOpenDisplay(0);
    ASSERT_NE(other, nullptr);
    FocusOtherClientsWindow(other);
    StartIdleSpell(1);
    EXPECT_TRUE(PumpFor(3000)) << "the saver was kept off from behind another window";
    EXPECT_EQ(screenSaverAsks, 0);

    // Back in front, the window is asked again and keeps the saver off.
    SetFocus(window);
    StartIdleSpell(2);
    screenSaverAsks = 0;
    EXPECT_FALSE(PumpFor(5000));
    EXPECT_GE(screenSaverAsks, 1);
    XCloseDisplay(other);
}

// ---- Monitor power-down -----------------------------------------------------

// The user's idle time as the server counts it, in ms.
static unsigned long IdleTime(void)
{
    XScreenSaverInfo *info = XScreenSaverAllocInfo();
    XScreenSaverQueryInfo(X11Display(), DefaultRootWindow(X11Display()), info);
    unsigned long idle = info->idle;
    XFree(info);
    return idle;
}

// Xvfb has no DPMS: the fault switch makes the layer see a server with DPMS
// on, the screen saver off and the monitor off after 2 s of idle time; the
// idle time itself is the server's.
TEST_F(ScreenSaverTest, PowerDownIsAskedOfTheWindowInFrontAndARefusalHoldsItOff)
{
    struct Case
    {
        const char *what; // also the class name
        WNDPROC windowProc;
        bool inFront;
        size_t asks;  // SC_MONITORPOWER messages during 4 s
        bool heldOff; // the idle time never reached the power-down
    };
    const Case cases[] = {
        {"refused in front", CountingWindowProc, true, 2, true},
        {"let through in front", RecordingProc, true, 1, false},
        {"behind another window", CountingWindowProc, false, 0, false},
    };
    XSetScreenSaver(X11Display(), 0, 0, DefaultBlanking, DefaultExposures);
    Display *other = XOpenDisplay(0);
    ASSERT_NE(other, nullptr);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        className = c.what;
        window = CreateTestWindow(className, c.windowProc, 0, 0, 100, 100);
        ShowAndFocus(window);
        if (!c.inFront)
            FocusOtherClientsWindow(other);
        monitorPowerAsks.clear();
        g_recordedMessages.clear();
        PlatformSetFault("DPMSPowerDown", 1);
        XForceScreenSaver(X11Display(), ScreenSaverReset);
        unsigned long longestIdle = 0;
        DWORD start = GetTickCount();
        while (GetTickCount() - start < 4000)
        {
            DispatchPending();
            unsigned long idle = IdleTime();
            longestIdle = idle > longestIdle ? idle : longestIdle;
            Sleep(20);
        }
        PlatformSetFault("DPMSPowerDown", 0);
        std::vector<LPARAM> asks = monitorPowerAsks;
        for (const RecordedMessage &m : RecordedOf(WM_SYSCOMMAND))
            if (m.wParam == SC_MONITORPOWER)
                asks.push_back(m.lParam);
        // Refused, it is asked once per round (every second or so); let
        // through, once for the idle spell.
        if (c.heldOff)
            EXPECT_GE(asks.size(), c.asks);
        else
            EXPECT_EQ(asks.size(), c.asks);
        for (LPARAM lParam : asks)
            EXPECT_EQ(lParam, 2) << "the monitor goes off, not to low power";
        EXPECT_EQ(longestIdle < 2000, c.heldOff) << "longest idle time " << longestIdle << " ms";
        DestroyWindow(window);
        UnregisterClassA(className, 0);
        window = nullptr;
    }
    XCloseDisplay(other);
}

// ---- Under a window manager -------------------------------------------------

extern char **environ;

// The root's _NET_ACTIVE_WINDOW; None while it is not set.
static Window ActiveWindow(Display *display)
{
    std::vector<long> value = ReadLongProperty(DefaultRootWindow(display), "_NET_ACTIVE_WINDOW");
    return value.empty() ? None : (Window)value[0];
}

// Asks the manager to activate `xid` as a pager would (source 2), which a
// manager does not refuse as it may refuse an application.
static void ActivateAsPager(Display *display, Window xid)
{
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = xid;
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(display, False);
}

static bool WaitForActive(Display *display, Window xid)
{
    for (int i = 0; i < 500 && ActiveWindow(display) != xid; i++)
    {
        DispatchPending();
        Sleep(10);
    }
    return ActiveWindow(display) == xid;
}

// Until the manager lists `xid` among its clients (it ignores requests for a
// window it has not taken on yet).
static bool WaitForManaged(Display *display, Window xid)
{
    for (int i = 0; i < 500; i++)
    {
        for (long client : ReadLongProperty(DefaultRootWindow(display), "_NET_CLIENT_LIST"))
            if ((Window)client == xid)
                return true;
        DispatchPending();
        Sleep(10);
    }
    return false;
}

TEST_F(ScreenSaverTest, UnderAWindowManagerTheActiveWindowIsAsked)
{
    Display *display = X11Display();
    XSetScreenSaver(display, 0, 0, DefaultBlanking, DefaultExposures);
    // Both windows are shown before the manager starts, which takes them
    // on as it starts (a window that maps while it starts may be missed).
    className = "QnSaverManaged";
    window = CreateTestWindow(className, CountingWindowProc, 0, 0, 100, 100);
    ShowAndFocus(window);
    Display *other = XOpenDisplay(0);
    ASSERT_NE(other, nullptr);
    Window elsewhere =
        XCreateSimpleWindow(other, DefaultRootWindow(other), 300, 300, 100, 100, 0, 0, 0);
    XMapWindow(other, elsewhere);
    XSync(other, False);
    pid_t manager = 0;
    char *argv[] = {(char *)"openbox", (char *)"--sm-disable", nullptr};
    ASSERT_EQ(posix_spawnp(&manager, "openbox", nullptr, nullptr, argv, environ), 0);
    EXPECT_TRUE(WaitForManaged(display, X11Part(window)->xid));
    EXPECT_TRUE(WaitForManaged(display, elsewhere));

    ActivateAsPager(other, elsewhere);
    EXPECT_TRUE(WaitForActive(display, elsewhere));
    XSetScreenSaver(display, 1, 0, DefaultBlanking, DefaultExposures);
    XForceScreenSaver(display, ScreenSaverReset);
    screenSaverAsks = 0;
    EXPECT_TRUE(PumpFor(3000)) << "the saver was kept off from behind the active window";
    EXPECT_EQ(screenSaverAsks, 0);

    ActivateAsPager(display, X11Part(window)->xid);
    EXPECT_TRUE(WaitForActive(display, X11Part(window)->xid));
    XForceScreenSaver(display, ScreenSaverReset);
    screenSaverAsks = 0;
    EXPECT_FALSE(PumpFor(3000));
    EXPECT_GE(screenSaverAsks, 1);

    XCloseDisplay(other);
    kill(manager, SIGTERM);
    waitpid(manager, nullptr, 0);
    // What the manager left on the root would speak for it to later tests.
    XDeleteProperty(display, DefaultRootWindow(display),
                    XInternAtom(display, "_NET_ACTIVE_WINDOW", False));
    XSync(display, False);
}
