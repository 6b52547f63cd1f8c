// The window calls on a real X server: creation and its messages, the
// properties a window manager reads, the fault switch, X errors, the
// window manager's close request and the message queue.
#include "window_driver.h"

#include "app/message_pump.h"
#include "display/quit_flag.h"
#include "display/gl_window.h"
#include "display/viewport_size.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_icon.h"
#include "platform/linux/shared/linux_icon_images.h"
#include "platform/linux/x11/x11_window.h"

#include <GL/glx.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <ctype.h>
#include <string.h>
#include <unistd.h>

#include <string>

// The test program's own file name, as the system knows it.
static std::string ProgramFileName(void)
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "";
    path[length] = 0;
    const char *slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

class WindowTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(X11Display(), nullptr) << "the tests need an X server";
        ResetProgramState();
    }
    void TearDown() override
    {
        CloseProgramWindow();
        ResetProgramState();
    }
};

static XWindowAttributes AttributesOf(HWND window)
{
    XWindowAttributes attributes;
    EXPECT_TRUE(XGetWindowAttributes(X11Display(), X11Part(window)->xid, &attributes));
    return attributes;
}

// ---- Creation ---------------------------------------------------------------

TEST_F(WindowTest, CreationTellsTheProcedureItsSizeBeforeReturning)
{
    HWND window = CreateTestWindow("QnCreationTest", 0, 10, 20, 640, 480);
    ASSERT_NE(window, nullptr);
    std::vector<UINT> order;
    for (const RecordedMessage &recorded : g_recordedMessages)
        order.push_back(recorded.message);
    // Windows sends these inside CreateWindowExA; the program relies on the
    // size being known before the call returns.
    ASSERT_EQ(order, (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE}));
    EXPECT_EQ(g_recordedMessages[1].wParam, (WPARAM)SIZE_RESTORED);
    EXPECT_EQ(g_recordedMessages[1].lParam, MAKELPARAM(640, 480));
    EXPECT_EQ(g_recordedMessages[2].lParam, MAKELPARAM(10, 20));
    EXPECT_EQ(AttributesOf(window).map_state, IsUnmapped);
    DestroyWindow(window);
    UnregisterClassA("QnCreationTest", 0);
}

TEST_F(WindowTest, ProgramWindowRecordsTheViewportDuringCreation)
{
    g_viewportSize.width = 0;
    g_viewportSize.height = 0;
    ASSERT_NE(OpenProgramWindow(), nullptr);
    EXPECT_EQ(g_viewportSize.width, 640);
    EXPECT_EQ(g_viewportSize.height, 480);
}

TEST_F(WindowTest, ProgramWindowCarriesItsPropertiesAndStaysHiddenUntilShown)
{
    HWND window = OpenProgramWindow();
    ASSERT_NE(window, nullptr);
    Window xid = X11Part(window)->xid;
    Display *display = X11Display();

    // WM_CLASS as X programs set it: the program's file name, and that name
    // with a capital first letter as the class.
    std::string program = ProgramFileName();
    ASSERT_FALSE(program.empty());
    std::string className = program;
    className[0] = (char)toupper((unsigned char)className[0]);
    XClassHint hint;
    ASSERT_TRUE(XGetClassHint(display, xid, &hint));
    EXPECT_EQ(std::string(hint.res_name), program);
    EXPECT_EQ(std::string(hint.res_class), className);
    XFree(hint.res_name);
    XFree(hint.res_class);
    // Which process on which machine, for a manager's offer to end it.
    std::vector<long> pid = ReadLongProperty(xid, "_NET_WM_PID");
    ASSERT_EQ(pid.size(), 1u);
    EXPECT_EQ(pid[0], (long)getpid());
    char host[256] = {0};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(ReadTextProperty(xid, "WM_CLIENT_MACHINE"), host);
    EXPECT_EQ(ReadTextProperty(xid, "WM_NAME"), "Quorble Nimbol");
    EXPECT_EQ(ReadTextProperty(xid, "_NET_WM_NAME"), "Quorble Nimbol");

    // No frame: the decorations field of the Motif hints, flagged and 0.
    std::vector<long> motif = ReadLongProperty(xid, "_MOTIF_WM_HINTS");
    ASSERT_EQ(motif.size(), 5u);
    EXPECT_TRUE(motif[0] & 2);
    EXPECT_EQ(motif[2], 0);
    // A taskbar entry: nothing asks to skip it.
    for (long state : ReadLongProperty(xid, "_NET_WM_STATE"))
        EXPECT_NE((Atom)state, XInternAtom(display, "_NET_WM_STATE_SKIP_TASKBAR", False));
    // The window manager is told the close box must ask the program.
    std::vector<long> protocols = ReadLongProperty(xid, "WM_PROTOCOLS");
    ASSERT_EQ(protocols.size(), 1u);
    EXPECT_EQ((Atom)protocols[0], XInternAtom(display, "WM_DELETE_WINDOW", False));

    // Placed by the program at (0, 0), 640 x 480.
    XSizeHints hints;
    long supplied;
    ASSERT_TRUE(XGetWMNormalHints(display, xid, &hints, &supplied));
    EXPECT_TRUE(hints.flags & PPosition);
    EXPECT_TRUE(hints.flags & USPosition);
    EXPECT_EQ(hints.x, 0);
    EXPECT_EQ(hints.y, 0);
    // A popup without a sizing frame: the user cannot resize it.
    EXPECT_TRUE(hints.flags & PMinSize);
    EXPECT_TRUE(hints.flags & PMaxSize);
    EXPECT_EQ(hints.min_width, 640);
    EXPECT_EQ(hints.max_width, 640);
    EXPECT_EQ(hints.min_height, 480);
    EXPECT_EQ(hints.max_height, 480);

    EXPECT_EQ(AttributesOf(window).map_state, IsUnmapped);
    ShowAndFocus(window);
    EXPECT_EQ(AttributesOf(window).map_state, IsViewable);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 640);
    EXPECT_EQ(rect.bottom, 480);
}

// What a window manager may do to a window, as its styles allow on Windows:
// move and close it always, resize it only with a sizing frame, maximise it
// only with a maximise box, minimise it with a minimise box or a taskbar
// button; a frame only when the style asks for one.
TEST_F(WindowTest, StylesTellTheWindowManagerWhatTheUserMayDo)
{
    enum
    {
        RESIZE = 2,
        MOVE = 4,
        MINIMIZE = 8,
        MAXIMIZE = 16,
        CLOSE = 32
    };
    struct Case
    {
        const char *what;
        DWORD style;
        DWORD exStyle;
        long functions;
        bool undecorated;
        bool fixedSize;
    };
    const Case cases[] = {
        {"the program's popup", WS_POPUP, WS_EX_APPWINDOW, MOVE | CLOSE | MINIMIZE, true, true},
        {"a popup with a caption (a box)", WS_POPUP | WS_CAPTION, 0, MOVE | CLOSE, false, true},
        {"a sizing frame and both boxes",
         WS_POPUP | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX, 0,
         MOVE | CLOSE | RESIZE | MAXIMIZE | MINIMIZE, false, false},
    };
    WNDCLASSA windowClass;
    memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = "styles";
    RegisterClassA(&windowClass);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.what);
        HWND window =
            CreateWindowExA(c.exStyle, "styles", "styles", c.style, 10, 20, 300, 200, 0, 0, 0, 0);
        ASSERT_NE(window, nullptr);
        std::vector<long> motif = ReadLongProperty(X11Part(window)->xid, "_MOTIF_WM_HINTS");
        ASSERT_EQ(motif.size(), 5u);
        EXPECT_TRUE(motif[0] & 1) << "functions given";
        EXPECT_EQ(motif[1], c.functions);
        EXPECT_EQ((motif[0] & 2) != 0 && motif[2] == 0, c.undecorated);
        XSizeHints hints;
        long supplied;
        ASSERT_TRUE(XGetWMNormalHints(X11Display(), X11Part(window)->xid, &hints, &supplied));
        bool fixed = (hints.flags & PMinSize) && (hints.flags & PMaxSize) &&
                     hints.min_width == 300 && hints.max_width == 300 && hints.min_height == 200 &&
                     hints.max_height == 200;
        EXPECT_EQ(fixed, c.fixedSize);
        EXPECT_EQ((hints.flags & (PMinSize | PMaxSize)) != 0, c.fixedSize);
        DestroyWindow(window);
    }
    UnregisterClassA("styles", 0);
}

// A window of fixed size that the program resizes while it shows: its least
// and greatest size follow, so that a window manager lets it have the size.
TEST_F(WindowTest, FixedSizeFollowsTheProgramsOwnResize)
{
    HWND window = OpenProgramWindow();
    ASSERT_NE(window, nullptr);
    ShowAndFocus(window);
    ASSERT_TRUE(SetWindowPos(window, 0, 0, 0, 320, 240, SWP_NOMOVE | SWP_NOZORDER));
    XSizeHints hints;
    long supplied;
    ASSERT_TRUE(XGetWMNormalHints(X11Display(), X11Part(window)->xid, &hints, &supplied));
    EXPECT_EQ(hints.min_width, 320);
    EXPECT_EQ(hints.max_width, 320);
    EXPECT_EQ(hints.min_height, 240);
    EXPECT_EQ(hints.max_height, 240);
    DispatchPending();
    RECT rect;
    ASSERT_TRUE(GetWindowRect(window, &rect));
    EXPECT_EQ(rect.right - rect.left, 320);
    EXPECT_EQ(rect.bottom - rect.top, 240);
}

TEST_F(WindowTest, ProgramWindowShowsTheIconImages)
{
    HWND window = OpenProgramWindow();
    ASSERT_NE(window, nullptr);
    std::vector<long> icon = ReadLongProperty(X11Part(window)->xid, "_NET_WM_ICON");
    size_t at = 0;
    for (const LinuxIconImage &image : LINUX_ICON_IMAGES)
    {
        ASSERT_LT(at + 2, icon.size());
        EXPECT_EQ(icon[at], image.width);
        EXPECT_EQ(icon[at + 1], image.height);
        at += 2;
        size_t pixels = (size_t)image.width * image.height;
        ASSERT_LE(at + pixels, icon.size());
        for (size_t p = 0; p < pixels; p++)
            // Xlib hands 32-bit items back sign-extended in a long.
            ASSERT_EQ((uint32_t)icon[at + p], image.pixels[p]) << "pixel " << p;
        at += pixels;
    }
    EXPECT_EQ(at, icon.size());
}

TEST_F(WindowTest, ProgramWindowHasAVisualForTheProgramsPixelFormat)
{
    HWND window = OpenProgramWindow();
    ASSERT_NE(window, nullptr);
    Display *display = X11Display();
    XVisualInfo wanted;
    wanted.visualid = XVisualIDFromVisual(AttributesOf(window).visual);
    int count = 0;
    XVisualInfo *info = XGetVisualInfo(display, VisualIDMask, &wanted, &count);
    ASSERT_EQ(count, 1);
    int value = 0;
    EXPECT_EQ(glXGetConfig(display, info, GLX_USE_GL, &value), 0);
    EXPECT_EQ(value, 1);
    glXGetConfig(display, info, GLX_DOUBLEBUFFER, &value);
    EXPECT_EQ(value, 1);
    glXGetConfig(display, info, GLX_DEPTH_SIZE, &value);
    EXPECT_GE(value, 24);
    glXGetConfig(display, info, GLX_STENCIL_SIZE, &value);
    EXPECT_GE(value, 8);
    EXPECT_EQ(info->depth, DefaultDepth(display, DefaultScreen(display)));
    XFree(info);
}

// ---- Failures ---------------------------------------------------------------

TEST_F(WindowTest, FaultSwitchFailsTheNamedCallUntilCleared)
{
    struct Case
    {
        const char *call;
    };
    for (Case c : {Case{"RegisterClassA"}, Case{"CreateWindowExA"}, Case{"GetDC"}})
    {
        SCOPED_TRACE(c.call);
        PlatformSetFault(c.call, 1);
        HWND window = OpenProgramWindow();
        // Each fault stops the program's window at its own step.
        if (!strcmp(c.call, "GetDC"))
        {
            EXPECT_NE(window, nullptr);
            EXPECT_EQ(g_glWindow.dc, nullptr);
        }
        else
            EXPECT_EQ(window, nullptr);
        CloseProgramWindow();
        PlatformSetFault(c.call, 0);
        EXPECT_NE(OpenProgramWindow(), nullptr);
        EXPECT_NE(g_glWindow.dc, nullptr);
        CloseProgramWindow();
    }
}

TEST_F(WindowTest, XErrorsBecomeFailedCalls)
{
    HWND window = CreateTestWindow("QnErrorTest", 0, 0, 0, 100, 100);
    ASSERT_NE(window, nullptr);
    // The X window goes away behind the layer's back: every call that
    // touches it now gets BadWindow from the server.
    XDestroyWindow(X11Display(), X11Part(window)->xid);
    XSync(X11Display(), False);
    RECT rect;
    EXPECT_FALSE(GetWindowRect(window, &rect));
    EXPECT_FALSE(SetWindowPos(window, 0, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
    EXPECT_FALSE(SetForegroundWindow(window));
    ShowWindow(window, SW_SHOW);
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_FALSE(X11IsWindow(window));
    UnregisterClassA("QnErrorTest", 0);
}

static int callerErrors;

static int CallerHandler(Display *, XErrorEvent *)
{
    callerErrors++;
    return 0;
}

// A request the server answers with BadWindow: a window that is gone.
static Window GoneWindow(Display *display)
{
    Window xid = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, xid);
    XSync(display, False);
    return xid;
}

// The program's window has an icon, which its creation puts on the X window
// inside the creation's own trap: the traps nest.
TEST_F(WindowTest, NestedErrorTrapsKeepTheCallersHandlerAndTheOuterError)
{
    Display *display = X11Display();
    Window gone = GoneWindow(display);
    XErrorHandler before = XSetErrorHandler(CallerHandler);
    HWND window = OpenProgramWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->icon, nullptr);
    EXPECT_EQ(XSetErrorHandler(CallerHandler), CallerHandler) << "creation lost the handler";

    // An error before a trapped call inside the same trap: the inner call
    // reports only its own success, the outer trap the error.
    X11BeginTrap(display);
    XMapWindow(display, gone);
    EXPECT_EQ(X11SetWindowIcon(window, window->icon), 1);
    EXPECT_EQ(X11EndTrap(display), BadWindow);

    // Outside every trap the caller's handler has the errors again.
    callerErrors = 0;
    XMapWindow(display, gone);
    XSync(display, False);
    EXPECT_EQ(callerErrors, 1);
    XSetErrorHandler(before);
}

// Traps deeper than the layer's records share the innermost one: a ninth
// trap never takes away the eighth's error, and the error of its own reaches
// it and every trap around it.
TEST_F(WindowTest, ANinthNestedTrapKeepsTheEighthsErrorAndItsOwn)
{
    Display *display = X11Display();
    Window gone = GoneWindow(display);
    for (int level = 0; level < 8; level++)
        X11BeginTrap(display);
    XMapWindow(display, gone); // the eighth's error
    XSync(display, False);
    X11BeginTrap(display);
    X11EndTrap(display);
    EXPECT_EQ(X11EndTrap(display), BadWindow) << "the eighth lost its error to the ninth";
    X11BeginTrap(display);
    X11BeginTrap(display);
    XMapWindow(display, gone); // the ninth's own
    EXPECT_EQ(X11EndTrap(display), BadWindow) << "the ninth's own error";
    EXPECT_EQ(X11EndTrap(display), BadWindow) << "the eighth around it";
    for (int level = 0; level < 7; level++)
        EXPECT_EQ(X11EndTrap(display), BadWindow) << "level " << 7 - level;
}

// A trap tells its requests' errors from earlier ones by the serial, which
// wraps (at 2^32 on a 32-bit build): a request just after the wrap still
// comes after a trap that began just before it.
TEST(ErrorTrapSerialTest, SerialsCompareAcrossTheWrap)
{
    const unsigned long top = ~0ul;
    const struct
    {
        unsigned long serial, start;
        int atOrAfter;
    } cases[] = {
        {100, 100, 1},
        {101, 100, 1},
        {99, 100, 0},
        {2, top - 3, 1},
        {top - 3, 2, 0},
        {0, top, 1},
        {top, 0, 0},
        {0x80000001ul, 0x7FFFFFFFul, 1},
        {5, 0xFFFFFFF0ul, sizeof(long) == 4}, // a 32-bit wrap, where long has 32 bits
    };
    for (const auto &c : cases)
        EXPECT_EQ(X11SerialIsAtOrAfter(c.serial, c.start), c.atOrAfter)
            << c.serial << " against a trap begun at " << c.start;
}

// Without the round trip a trap catches what arrives while its calls run (a
// call that waits for its reply) and leaves a request still unsent to
// whoever handles errors when it reaches the server.
TEST_F(WindowTest, ErrorTrapWithoutRoundTripCatchesOnlyWhatArrivesInside)
{
    Display *display = X11Display();
    Window gone = GoneWindow(display);
    XErrorHandler before = XSetErrorHandler(CallerHandler);
    callerErrors = 0;
    XWindowAttributes attributes;
    X11BeginTrap(display);
    EXPECT_FALSE(XGetWindowAttributes(display, gone, &attributes));
    EXPECT_EQ(X11EndTrap(display, X11_TRAP_NO_SYNC), BadWindow);
    EXPECT_EQ(callerErrors, 0);

    X11BeginTrap(display);
    XMapWindow(display, gone);
    EXPECT_EQ(X11EndTrap(display, X11_TRAP_NO_SYNC), 0);
    XSync(display, False);
    EXPECT_EQ(callerErrors, 1);
    XSetErrorHandler(before);
}

// A trap begins without a round trip (the shape of every frame is set inside
// one): an error of a request made before it is not the trap's and reaches
// the caller's handler, though it arrives while the trap is open.
TEST_F(WindowTest, ErrorTrapBeginsWithoutRoundTripAndLeavesEarlierErrorsToTheCaller)
{
    Display *display = X11Display();
    Window gone = GoneWindow(display);
    XErrorHandler before = XSetErrorHandler(CallerHandler);
    callerErrors = 0;
    XMapWindow(display, gone);
    unsigned long next = NextRequest(display);
    X11BeginTrap(display);
    EXPECT_EQ(NextRequest(display), next) << "the trap's begin sent a request";
    EXPECT_EQ(X11EndTrap(display), 0);
    EXPECT_EQ(callerErrors, 1);
    XSetErrorHandler(before);
}

// An error no trap waits for (a request on a window the server has taken
// away, as when it goes down) ends no run: on Windows the call fails and the
// program goes on. Xlib's own handler would end this test's process here.
TEST_F(WindowTest, AnErrorNoTrapWaitsForEndsNoRun)
{
    Display *display = X11Display();
    ASSERT_NE(display, nullptr);
    XMapWindow(display, GoneWindow(display));
    XSync(display, False);
    HWND window = CreateTestWindow("QnAfterAnError", 0, 0, 0, 10, 10);
    EXPECT_NE(window, nullptr) << "the layer works on after the error";
    DestroyWindow(window);
}

TEST_F(WindowTest, UnknownClassOrFreedHandleFails)
{
    EXPECT_EQ(CreateWindowExA(0, "QnNoSuchClass", "x", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, 0),
              nullptr);
    HWND window = CreateTestWindow("QnHandleTest", 0, 0, 0, 10, 10);
    ASSERT_TRUE(DestroyWindow(window));
    EXPECT_FALSE(DestroyWindow(window));
    EXPECT_EQ(GetDC(window), nullptr);
    EXPECT_FALSE(PostMessageA(window, WM_USER, 0, 0));
    UnregisterClassA("QnHandleTest", 0);
}

// ---- The window manager's close request -------------------------------------

TEST_F(WindowTest, CloseBoxArrivesAsSystemCommandAndDefaultsToClose)
{
    HWND window = CreateTestWindow("QnCloseTest", 0, 0, 0, 100, 100);
    ShowAndFocus(window);
    g_recordedMessages.clear();
    SendDeleteWindow(window);
    DispatchPending();
    std::vector<RecordedMessage> commands = RecordedOf(WM_SYSCOMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, (WPARAM)SC_CLOSE);
    // DefWindowProcA: SC_CLOSE sends WM_CLOSE, whose default destroys.
    EXPECT_EQ(RecordedOf(WM_CLOSE).size(), 1u);
    EXPECT_EQ(RecordedOf(WM_DESTROY).size(), 1u);
    EXPECT_FALSE(X11IsWindow(window));
    UnregisterClassA("QnCloseTest", 0);
}

TEST_F(WindowTest, CloseBoxQuitsTheProgram)
{
    HWND window = OpenProgramWindow();
    ShowAndFocus(window);
    SendDeleteWindow(window);
    XSync(X11Display(), False);
    for (int pass = 0; pass < 100 && !g_quitFlag; pass++)
        HandleOneMessage();
    EXPECT_EQ(g_quitFlag, 1);
    // The program's window survives the close; the program ends itself.
    EXPECT_TRUE(X11IsWindow(window));
}

// ---- The queue --------------------------------------------------------------

TEST_F(WindowTest, PostedMessagesAndInputShareOneQueueInArrivalOrder)
{
    HWND window = CreateTestWindow("QnQueueTest", 0, 0, 0, 100, 100);
    ShowAndFocus(window);
    PostMessageA(window, WM_USER + 1, 0, 0);
    FakeTap(XK_a);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE)); // reads the key events
    PostQuitMessage(7);
    PostMessageA(window, WM_USER + 2, 0, 0);

    std::vector<UINT> order;
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        order.push_back(msg.message);
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_KEYDOWN, WM_KEYUP, WM_QUIT, WM_USER + 2}));
    DestroyWindow(window);
    UnregisterClassA("QnQueueTest", 0);
}

TEST_F(WindowTest, FiltersLeaveOtherMessagesQueued)
{
    HWND first = CreateTestWindow("QnFilterTest", 0, 0, 0, 10, 10);
    HWND second = CreateTestWindow("QnFilterTest", 0, 20, 0, 10, 10);
    PostMessageA(first, WM_USER + 1, 0, 0);
    PostMessageA(second, WM_USER + 2, 0, 0);
    PostMessageA(first, WM_USER + 3, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, second, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, (UINT)WM_USER + 2);
    ASSERT_TRUE(PeekMessageA(&msg, 0, WM_USER + 3, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, first);
    // A window that goes takes its queued messages with it.
    DestroyWindow(first);
    EXPECT_FALSE(PeekMessageA(&msg, 0, WM_USER, WM_USER + 3, PM_REMOVE));
    DestroyWindow(second);
    UnregisterClassA("QnFilterTest", 0);
}

TEST_F(WindowTest, MessagePassTakesOneMessageAndStopsAtQuit)
{
    HWND window = CreateTestWindow("QnPassTest", 0, 0, 0, 10, 10);
    DispatchPending();
    g_recordedMessages.clear();
    PostMessageA(window, WM_USER, 0, 0);
    PostQuitMessage(0);
    PostMessageA(window, WM_USER + 1, 0, 0);
    EXPECT_EQ(HandleOneMessage(), 1);
    EXPECT_EQ(RecordedOf(WM_USER).size(), 1u);
    EXPECT_EQ(g_quitFlag, 0);
    EXPECT_EQ(HandleOneMessage(), 1);
    EXPECT_EQ(g_quitFlag, 1);
    EXPECT_EQ(RecordedOf(WM_USER + 1).size(), 0u) << "one message per pass";
    EXPECT_EQ(HandleOneMessage(), 1);
    EXPECT_EQ(HandleOneMessage(), 0);
    EXPECT_EQ(RecordedOf(WM_QUIT).size(), 0u) << "WM_QUIT is never dispatched";
    DestroyWindow(window);
    UnregisterClassA("QnPassTest", 0);
}

TEST_F(WindowTest, QueueKeepsItsOrderWhenFullAndAroundItsEnd)
{
    HWND window = CreateTestWindow("QnFullTest", 0, 0, 0, 10, 10);
    DispatchPending();
    MSG msg;
    WPARAM next = 0, expected = 0;
    // Half-empty it between fillings so that the queue runs around its end.
    for (int round = 0; round < 3; round++)
    {
        int posted = 0;
        while (PostMessageA(window, WM_USER, next, 0) && posted < 100000)
        {
            next++;
            posted++;
        }
        ASSERT_LT(posted, 100000) << "the queue never fills";
        for (int taken = 0; taken < posted / 2 + round; taken++)
        {
            ASSERT_TRUE(PeekMessageA(&msg, 0, 0, 0, PM_REMOVE));
            ASSERT_EQ(msg.wParam, expected++);
        }
    }
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE))
        ASSERT_EQ(msg.wParam, expected++);
    EXPECT_EQ(expected, next);
    DestroyWindow(window);
    UnregisterClassA("QnFullTest", 0);
}
