// Input on a real X server, sent with XTest as a user's: key messages with
// virtual-key codes, system keys, auto-repeat, and the window drag.
#include "window_driver.h"

#include "display/quit_flag.h"
#include "display/gl_window.h"
#include "display/key_table.h"
#include "display/window_proc.h"
#include "platform/linux/shared/fault_switch.h"
#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>

// The virtual-key codes of the keys: a digit's or a letter's is the code of
// its (upper-case) character, an int so that it indexes the key tables.
enum
{
    LETTER_P_KEY = 'P'
};

class InputTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(X11Display(), nullptr) << "the tests need an X server";
        ResetProgramState();
    }
    void TearDown() override
    {
        if (recorder)
            DestroyWindow(recorder);
        UnregisterClassA("QnInputTest", 0);
        CloseProgramWindow();
        // No key or button stays down for the next test.
        FakeButton(1, 0);
        ResetProgramState();
    }
    HWND OpenRecorder(void)
    {
        recorder = CreateTestWindow("QnInputTest", 0, 100, 100, 200, 200);
        ShowAndFocus(recorder);
        g_recordedMessages.clear();
        return recorder;
    }
    HWND recorder = nullptr;
};

static const DWORD ALT_BIT = 1u << 29;
static const DWORD PREVIOUS_BIT = 1u << 30;
static const DWORD RELEASE_BIT = 1u << 31;

static std::vector<RecordedMessage> KeyMessages(void)
{
    std::vector<RecordedMessage> keys;
    for (const RecordedMessage &recorded : g_recordedMessages)
        if (recorded.message >= WM_KEYDOWN && recorded.message <= WM_SYSCHAR)
            keys.push_back(recorded);
    return keys;
}

// ---- Keys -------------------------------------------------------------------

TEST_F(InputTest, KeysArriveWithTheirVirtualKeyCodes)
{
    OpenRecorder();
    struct Case
    {
        KeySym keysym;
        WPARAM key;
        WPARAM character; // WM_CHAR after TranslateMessage
    };
    const Case cases[] = {
        {XK_Escape, VK_ESCAPE, 27}, {XK_1, '1', '1'},    {XK_2, '2', '2'},
        {XK_p, 'P', 'p'},           {XK_F10, VK_F10, 0}, {XK_Left, VK_LEFT, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(XKeysymToString(c.keysym));
        g_recordedMessages.clear();
        FakeTap(c.keysym);
        DispatchPending();
        std::vector<RecordedMessage> keys = KeyMessages();
        // F10 is a system key on Windows, with or without Alt.
        UINT down = c.key == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN;
        UINT up = c.key == VK_F10 ? WM_SYSKEYUP : WM_KEYUP;
        std::vector<UINT> expected = {down};
        if (c.character)
            expected.push_back(WM_CHAR);
        expected.push_back(up);
        std::vector<UINT> got;
        for (const RecordedMessage &k : keys)
            got.push_back(k.message);
        ASSERT_EQ(got, expected);
        EXPECT_EQ(keys.front().wParam, c.key);
        EXPECT_EQ(keys.back().wParam, c.key);
        EXPECT_EQ((DWORD)keys.front().lParam & (PREVIOUS_BIT | RELEASE_BIT | 0xFFFF), 1u);
        EXPECT_EQ((DWORD)keys.back().lParam & (PREVIOUS_BIT | RELEASE_BIT),
                  PREVIOUS_BIT | RELEASE_BIT);
        if (c.character)
        {
            EXPECT_EQ(keys[1].wParam, c.character);
        }
    }
}

TEST_F(InputTest, ShiftDoesNotChangeTheKeyCode)
{
    OpenRecorder();
    FakeKey(XK_Shift_L, 1);
    FakeTap(XK_1);
    FakeKey(XK_Shift_L, 0);
    DispatchPending();
    std::vector<RecordedMessage> downs = RecordedOf(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].wParam, (WPARAM)VK_SHIFT);
    EXPECT_EQ(downs[1].wParam, (WPARAM)'1');
}

TEST_F(InputTest, KeysWithAltHeldAreSystemKeysAndLeaveTheKeyTableAlone)
{
    HWND window = OpenProgramWindow();
    ShowAndFocus(window);
    OpenRecorder();
    FakeKey(XK_Alt_L, 1);
    FakeTap(XK_p);
    FakeKey(XK_Alt_L, 0);
    DispatchPending();
    std::vector<RecordedMessage> keys = KeyMessages();
    std::vector<UINT> got;
    for (const RecordedMessage &k : keys)
        got.push_back(k.message);
    ASSERT_EQ(got, (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP,
                                      WM_SYSKEYUP}));
    EXPECT_EQ(keys[0].wParam, (WPARAM)VK_MENU);
    EXPECT_EQ(keys[1].wParam, (WPARAM)'P');
    EXPECT_TRUE(keys[1].lParam & ALT_BIT);
    EXPECT_EQ(keys[4].wParam, (WPARAM)VK_MENU);

    // The same keys on the program's window: WindowProc leaves system keys
    // to DefWindowProcA, so the table stays clear.
    ShowAndFocus(window);
    FakeKey(XK_Alt_L, 1);
    FakeKey(XK_p, 1);
    DispatchPending();
    EXPECT_EQ(g_keyTable[LETTER_P_KEY], 0);
    EXPECT_EQ(g_keyTable[VK_MENU], 0);
    FakeKey(XK_p, 0);
    FakeKey(XK_Alt_L, 0);
    DispatchPending();
}

TEST_F(InputTest, ProgramKeysFollowTheKeyTableAndOnlyEscQuits)
{
    HWND window = OpenProgramWindow();
    ShowAndFocus(window);
    for (KeySym keysym : {XK_1, XK_2, XK_p})
    {
        SCOPED_TRACE(XKeysymToString(keysym));
        int key = keysym == XK_p ? 'P' : (int)keysym;
        FakeKey(keysym, 1);
        DispatchPending();
        EXPECT_EQ(g_keyTable[key], 1);
        FakeKey(keysym, 0);
        DispatchPending();
        EXPECT_EQ(g_keyTable[key], 0);
        EXPECT_EQ(g_quitFlag, 0);
    }
    FakeKey(XK_Escape, 1);
    DispatchPending();
    EXPECT_EQ(g_keyTable[VK_ESCAPE], 1);
    EXPECT_EQ(g_quitFlag, 1);
    FakeKey(XK_Escape, 0);
    DispatchPending();
}

// ---- Auto-repeat ------------------------------------------------------------

// The key messages as Windows gives a held key: downs, the first without and
// the rest with the previous-state bit, and one up at the end.
static void ExpectHeldKeyMessages(WPARAM key, size_t minimumDowns)
{
    std::vector<RecordedMessage> keys;
    for (const RecordedMessage &k : KeyMessages())
        if (k.message == WM_KEYDOWN || k.message == WM_KEYUP)
            keys.push_back(k);
    ASSERT_GE(keys.size(), minimumDowns + 1);
    for (size_t i = 0; i + 1 < keys.size(); i++)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(keys[i].message, (UINT)WM_KEYDOWN);
        EXPECT_EQ(keys[i].wParam, key);
        EXPECT_EQ(((DWORD)keys[i].lParam & PREVIOUS_BIT) != 0, i > 0);
    }
    EXPECT_EQ(keys.back().message, (UINT)WM_KEYUP);
}

TEST_F(InputTest, ServerAutoRepeatComesAsRepeatedKeyDowns)
{
    OpenRecorder();
    Display *display = X11Display();
    unsigned delay, interval;
    ASSERT_TRUE(XkbGetAutoRepeatRate(display, XkbUseCoreKbd, &delay, &interval));
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, 50, 20);
    FakeKey(XK_p, 1);
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 300)
    {
        DispatchPending();
        Sleep(10);
    }
    FakeKey(XK_p, 0);
    DispatchPending();
    XkbSetAutoRepeatRate(display, XkbUseCoreKbd, delay, interval);
    ExpectHeldKeyMessages('P', 3);
}

TEST_F(InputTest, ReleasePressPairsOfAHeldKeyAreRepeats)
{
    // What a server without detectable auto-repeat sends for a held key: a
    // release and a press of the key at the same moment.
    HWND window = OpenRecorder();
    Display *display = X11Display();
    FakeKey(XK_p, 1);
    XEvent event;
    memset(&event, 0, sizeof event);
    event.xkey.display = display;
    event.xkey.window = X11Part(window)->xid;
    event.xkey.root = DefaultRootWindow(display);
    event.xkey.time = 123456;
    event.xkey.keycode = XKeysymToKeycode(display, XK_p);
    event.xkey.same_screen = True;
    for (int pair = 0; pair < 2; pair++)
    {
        event.xkey.type = KeyRelease;
        XSendEvent(display, X11Part(window)->xid, False, KeyReleaseMask, &event);
        event.xkey.type = KeyPress;
        XSendEvent(display, X11Part(window)->xid, False, KeyPressMask, &event);
        event.xkey.time += 30;
    }
    XSync(display, False);
    FakeKey(XK_p, 0);
    DispatchPending();
    ExpectHeldKeyMessages('P', 3);
}

// ---- Drag -------------------------------------------------------------------

static RECT PlaceOf(HWND window)
{
    DispatchPending();
    RECT rect;
    EXPECT_TRUE(GetWindowRect(window, &rect));
    return rect;
}

// Two pointer moves with the left button held, pressed afresh: the first
// anchors, the second moves the window. (A drag that goes on moves the window
// with every move: the layer's own WM_MOUSEMOVE after each window move
// anchors again.)
static void DragBy(int fromX, int fromY, int dx, int dy)
{
    FakeButton(1, 0);
    FakePointer(fromX - 1, fromY);
    FakeButton(1, 1);
    DispatchPending();
    FakePointer(fromX, fromY);
    DispatchPending();
    FakePointer(fromX + dx, fromY + dy);
    DispatchPending();
}

class DragTest : public InputTest
{
  protected:
    void SetUp() override
    {
        InputTest::SetUp();
        window = OpenProgramWindow();
        ASSERT_NE(window, nullptr);
        SetWindowPos(window, 0, 200, 150, -1, -1, SWP_NOSIZE | SWP_NOZORDER);
        ShowAndFocus(window);
        FakePointer(400, 300);
        FakeButton(1, 1);
        DispatchPending();
        g_dragAnchor.x = -1;
        g_dragAnchor.y = -1;
    }
    HWND window = nullptr;
};

TEST_F(DragTest, WindowMovesOneAndAHalfTimesTheMouseTruncated)
{
    struct Case
    {
        int mouseX, mouseY;   // distance between the two moves
        int windowX, windowY; // how far the window goes
    };
    const Case cases[] = {
        {1, 2, 1, 3},   {3, -1, 4, -1}, {-3, -1, -4, -1},
        {2, -3, 3, -4}, {-1, 3, -1, 4}, {0, 0, 0, 0},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mouseX << "," << c.mouseY);
        RECT before = PlaceOf(window);
        DragBy(400, 300, c.mouseX, c.mouseY);
        RECT after = PlaceOf(window);
        EXPECT_EQ(after.left - before.left, c.windowX);
        EXPECT_EQ(after.top - before.top, c.windowY);
        // The drag never resizes.
        EXPECT_EQ(after.right - after.left, 640);
        EXPECT_EQ(after.bottom - after.top, 480);
    }
}

TEST_F(DragTest, FirstMoveOnlyAnchorsAndEveryMoveAnchorsAgain)
{
    RECT start = PlaceOf(window);
    FakePointer(410, 300);
    RECT anchored = PlaceOf(window);
    EXPECT_EQ(anchored.left, start.left);
    EXPECT_EQ(g_dragAnchor.x, 410 - start.left);
    EXPECT_EQ(g_dragAnchor.y, 300 - start.top);

    FakePointer(412, 300);
    RECT moved = PlaceOf(window);
    EXPECT_EQ(moved.left, start.left + 3);
    // The window moved under the still pointer, which Windows tells it with a
    // WM_MOUSEMOVE: that anchors again, in the window's new coordinates...
    EXPECT_EQ(g_dragAnchor.x, 412 - moved.left);
    EXPECT_EQ(g_dragAnchor.y, 300 - moved.top);

    // ...so the next real move moves the window again.
    FakePointer(414, 300);
    EXPECT_EQ(PlaceOf(window).left, moved.left + 3);
    EXPECT_EQ(g_dragAnchor.x, 414 - (moved.left + 3));
}

// Steps as a mouse sends them, 1 to 3 pixels, many in a row with the button
// held. The moves that wait in the queue when the program gets to them are
// one message, at the last of them (Windows keeps one mouse move waiting per
// window), so each batch after the first moves the window by 1.5 times its
// whole way, truncated; the layer's WM_MOUSEMOVE after each window move
// anchors at the pointer's new client position. One step at a time, each
// step after the first moves the window by its own 1.5 times.
TEST_F(DragTest, EachTakenMoveMovesTheWindowAndWaitingMovesAreOne)
{
    const POINT cycle[] = {{1, 0}, {2, 1}, {3, -1}, {1, 2}, {-2, 1}, {3, 3}, {2, -2}, {1, 1}};
    std::vector<POINT> mixed;
    for (int i = 0; i < 48; i++)
        mixed.push_back(cycle[i % 8]);
    const std::vector<POINT> twos(40, POINT{2, 0});
    const std::vector<POINT> ones(40, POINT{1, 1});
    struct Case
    {
        const char *name;
        const std::vector<POINT> &steps;
        int queued; // steps sent before the program takes its messages
    };
    const Case cases[] = {
        {"2 px right, one at a time", twos, 1},    {"2 px right, four queued", twos, 4},
        {"1-3 px mixed, one at a time", mixed, 1}, {"1-3 px mixed, three queued", mixed, 3},
        {"1 px diagonal, four queued", ones, 4},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        // Pressed afresh on the window where it is now.
        FakeButton(1, 0);
        RECT before = PlaceOf(window);
        int x = before.left + 200, y = before.top + 150;
        FakePointer(x, y);
        FakeButton(1, 1);
        DispatchPending();
        int batchX = 0, batchY = 0, expectX = 0, expectY = 0;
        for (size_t i = 0; i < c.steps.size(); i++)
        {
            x += c.steps[i].x;
            y += c.steps[i].y;
            batchX += c.steps[i].x;
            batchY += c.steps[i].y;
            FakePointer(x, y);
            if ((i + 1) % c.queued != 0)
                continue;
            DispatchPending();
            // The first batch only anchors.
            expectX += i + 1 == (size_t)c.queued ? 0 : (int)(batchX * 1.5);
            expectY += i + 1 == (size_t)c.queued ? 0 : (int)(batchY * 1.5);
            batchX = batchY = 0;
        }
        RECT after = PlaceOf(window);
        EXPECT_EQ(after.left - before.left, expectX);
        EXPECT_EQ(after.top - before.top, expectY);
        EXPECT_EQ(after.right - after.left, 640);
    }
}

TEST_F(DragTest, MoveWithoutTheButtonCancelsTheAnchor)
{
    RECT start = PlaceOf(window);
    FakePointer(420, 310);
    DispatchPending();
    EXPECT_NE(g_dragAnchor.x, -1);
    FakeButton(1, 0);
    FakePointer(430, 310);
    EXPECT_EQ(PlaceOf(window).left, start.left);
    EXPECT_EQ(g_dragAnchor.x, -1);
    EXPECT_EQ(g_dragAnchor.y, -1);
    // Pressed again, the first move anchors afresh instead of moving.
    FakeButton(1, 1);
    FakePointer(440, 310);
    EXPECT_EQ(PlaceOf(window).left, start.left);
    EXPECT_EQ(g_dragAnchor.x, 440 - start.left);
}

TEST_F(DragTest, MoveIsSkippedWhenThePlaceCannotBeHad)
{
    RECT start = PlaceOf(window);
    PlatformSetFault("GetWindowRect", 1);
    FakePointer(420, 310);
    DispatchPending();
    EXPECT_NE(g_dragAnchor.x, -1);
    FakePointer(430, 316);
    DispatchPending();
    // The anchor resets as after any move, and the window has not gone
    // anywhere.
    EXPECT_EQ(g_dragAnchor.x, -1);
    EXPECT_EQ(g_dragAnchor.y, -1);
    PlatformSetFault("GetWindowRect", 0);
    RECT after = PlaceOf(window);
    EXPECT_EQ(after.left, start.left);
    EXPECT_EQ(after.top, start.top);
    // Once the place is there again, the drag goes on from where it is.
    DragBy(430, 316, 2, 0);
    EXPECT_EQ(PlaceOf(window).left, start.left + 3);
}

// ---- Mouse moves in the queue -----------------------------------------------

enum QueueStep
{
    MOVE_POINTER,  // to (x, y) on the screen
    PRESS_LEFT,    // the left button goes down
    POST_USER,     // PostMessageA(WM_USER)
    PULL_EVENTS,   // the layer reads what the server sent, taking nothing
    MOVE_WINDOW_TO // SetWindowPos to (x, y)
};

struct QueueAction
{
    QueueStep step;
    int x, y;
};

struct ExpectedMessage
{
    UINT message;
    int x, y; // client position of a mouse message
};

static std::vector<ExpectedMessage> MouseAndUserMessages(void)
{
    std::vector<ExpectedMessage> got;
    for (const RecordedMessage &recorded : g_recordedMessages)
        if ((recorded.message >= WM_MOUSEMOVE && recorded.message <= WM_MBUTTONUP) ||
            recorded.message == WM_USER)
            got.push_back({recorded.message, (int16_t)LOWORD(recorded.lParam),
                           (int16_t)HIWORD(recorded.lParam)});
    return got;
}

// What the server sent reaches the layer's queue; nothing is taken.
static void PullEvents(void)
{
    XSync(X11Display(), False);
    MSG msg;
    PeekMessageA(&msg, 0, WM_USER + 1000, WM_USER + 1000, PM_NOREMOVE);
}

static void ApplyQueueAction(HWND window, const QueueAction &action)
{
    switch (action.step)
    {
    case MOVE_POINTER:
        FakePointer(action.x, action.y);
        break;
    case PRESS_LEFT:
        FakeButton(1, 1);
        break;
    case POST_USER:
        PullEvents();
        EXPECT_TRUE(PostMessageA(window, WM_USER, 0, 0));
        break;
    case PULL_EVENTS:
        PullEvents();
        break;
    case MOVE_WINDOW_TO:
        PullEvents();
        EXPECT_TRUE(SetWindowPos(window, 0, action.x, action.y, -1, -1, SWP_NOSIZE | SWP_NOZORDER));
        break;
    }
}

// A window has at most one mouse move waiting: a newer move takes its place
// unless other input came in between, and the move a window gets when it
// moves under the pointer waits in line like any other. Client positions are
// the window's place when the message is taken. The recorder is at (100, 100).
TEST_F(InputTest, AWindowHasAtMostOneMouseMoveWaitingAfterItsOtherInput)
{
    struct Case
    {
        const char *name;
        std::vector<QueueAction> actions;
        std::vector<ExpectedMessage> expected;
    };
    const Case cases[] = {
        {"three moves wait: one message at the last place",
         {{MOVE_POINTER, 150, 150}, {MOVE_POINTER, 160, 150}, {MOVE_POINTER, 170, 155}},
         {{WM_MOUSEMOVE, 70, 55}}},
        {"a press between keeps both moves in their order",
         {{MOVE_POINTER, 150, 150}, {PRESS_LEFT, 0, 0}, {MOVE_POINTER, 160, 152}},
         {{WM_MOUSEMOVE, 50, 50}, {WM_LBUTTONDOWN, 50, 50}, {WM_MOUSEMOVE, 60, 52}}},
        {"a posted message between is not input and does not keep them apart",
         {{MOVE_POINTER, 150, 150}, {POST_USER, 0, 0}, {MOVE_POINTER, 160, 152}},
         {{WM_MOUSEMOVE, 60, 52}, {WM_USER, 0, 0}}},
        {"the window moving under a waiting move: one move, in the new place",
         {{MOVE_POINTER, 150, 150}, {PULL_EVENTS, 0, 0}, {MOVE_WINDOW_TO, 120, 110}},
         {{WM_MOUSEMOVE, 30, 40}}},
        {"the window's own move waits behind the press before it",
         {{MOVE_POINTER, 150, 150}, {PRESS_LEFT, 0, 0}, {MOVE_WINDOW_TO, 120, 110}},
         {{WM_MOUSEMOVE, 30, 40}, {WM_LBUTTONDOWN, 30, 40}, {WM_MOUSEMOVE, 30, 40}}},
        {"a real move after the window's own merges with it",
         {{MOVE_POINTER, 150, 150},
          {PULL_EVENTS, 0, 0},
          {MOVE_WINDOW_TO, 120, 110},
          {MOVE_POINTER, 155, 152}},
         {{WM_MOUSEMOVE, 35, 42}}},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        HWND window = OpenRecorder();
        // The pointer starts outside, so nothing is owed to the new window.
        FakePointer(10, 10);
        DispatchPending();
        g_recordedMessages.clear();
        for (const QueueAction &action : c.actions)
            ApplyQueueAction(window, action);
        DispatchPending();
        std::vector<ExpectedMessage> got = MouseAndUserMessages();
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); i++)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].message, c.expected[i].message);
            if (got[i].message == WM_USER)
                continue;
            EXPECT_EQ(got[i].x, c.expected[i].x);
            EXPECT_EQ(got[i].y, c.expected[i].y);
        }
        FakeButton(1, 0);
        DestroyWindow(recorder);
        recorder = nullptr;
    }
}
