// Message boxes on a real X server: the modal dialog, how it is dismissed,
// the owner's messages while it is open, and ShowMessage around it. The
// test acts on the box from inside the owner's window procedure, which the
// box's modal loop keeps running: a posted WM_USER drives each step.
#include "window_driver.h"

#include "display/quit_flag.h"
#include "display/show_message.h"
#include "display/gl_window.h"
#include "display/key_table.h"
#include "display/window_proc.h"
#include "platform/linux/shared/linux_kernel.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_window.h"

#include <X11/extensions/Xfixes.h>
#include <X11/keysym.h>
#include <functional>
#include <string>

// The virtual-key codes of the keys: a digit's or a letter's is the code of
// its (upper-case) character, an int so that it indexes the key tables.
enum
{
    DIGIT_1_KEY = '1',
    LETTER_P_KEY = 'P'
};

// ---- The owner and its driver -----------------------------------------------

struct BoxDriver
{
    std::function<void(Window dialog)> act; // what the user does to the box
    int calls;                              // WM_USER messages the owner got while the box was open
    Window dialog;                          // the box as found
    std::string text;                       // its properties as found
    std::string title;
    std::string wmName;
    Window transientFor;
    std::vector<long> windowType;
};

static BoxDriver driver;

static void DriveBox(HWND owner)
{
    driver.calls++;
    Window dialog = FindMessageBox();
    if (!dialog || !HasKeyboard(dialog))
    {
        // Not up yet: ask again on the next pass of the box's loop.
        if (driver.calls < 5000)
            PostMessageA(owner, WM_USER, 0, 0);
        Sleep(1);
        return;
    }
    driver.dialog = dialog;
    driver.text = ReadTextProperty(dialog, "_QN_MESSAGE_TEXT");
    driver.title = ReadTextProperty(dialog, "_NET_WM_NAME");
    driver.wmName = ReadTextProperty(dialog, "WM_NAME");
    XGetTransientForHint(X11Display(), dialog, &driver.transientFor);
    driver.windowType = ReadLongProperty(dialog, "_NET_WM_WINDOW_TYPE");
    if (driver.act)
        driver.act(dialog);
}

// The owner: the program's WindowProc, with WM_USER driving the test.
static LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER)
    {
        DriveBox(window);
        return 0;
    }
    return WindowProc(window, message, wParam, lParam);
}

class MessageBoxTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_NE(X11Display(), nullptr) << "the tests need an X server";
        ResetProgramState();
        driver = BoxDriver();
        owner = CreateTestWindow("QnBoxOwner", OwnerProc, 50, 50, 400, 300);
        ASSERT_NE(owner, nullptr);
        ShowAndFocus(owner);
    }
    void TearDown() override
    {
        g_glWindow.window = 0;
        DestroyWindow(owner);
        UnregisterClassA("QnBoxOwner", 0);
        ResetProgramState();
    }
    // Opens a box on the owner; `act` runs once the box is up and has the
    // keyboard.
    int RunBox(const char *text, const char *caption, std::function<void(Window)> act)
    {
        driver.act = act;
        PostMessageA(owner, WM_USER, 0, 0);
        return MessageBoxA(owner, text, caption, MB_OK);
    }
    HWND owner = nullptr;
};

static void ClickButtonOf(Window dialog)
{
    Display *display = X11Display();
    Window root, parent, *children = 0;
    unsigned count = 0;
    XQueryTree(display, dialog, &root, &parent, &children, &count);
    ASSERT_EQ(count, 1u) << "the box has one button";
    XWindowAttributes button;
    XGetWindowAttributes(display, children[0], &button);
    int x, y;
    Window child;
    XTranslateCoordinates(display, children[0], root, button.width / 2, button.height / 2, &x, &y,
                          &child);
    XFree(children);
    FakePointer(x, y);
    FakeButton(1, 1);
    FakeButton(1, 0);
}

// ---- Tests ------------------------------------------------------------------

TEST_F(MessageBoxTest, EveryWayOfDismissingClosesTheBoxWithOk)
{
    struct Case
    {
        const char *how;
        std::function<void(Window)> act;
    };
    const Case cases[] = {
        {"Return", [](Window) { FakeTap(XK_Return); }},
        {"Space", [](Window) { FakeTap(XK_space); }},
        {"Escape", [](Window) { FakeTap(XK_Escape); }},
        {"click on OK", ClickButtonOf},
        {"close box", SendDeleteWindowTo},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.how);
        driver = BoxDriver();
        EXPECT_EQ(RunBox("Dismiss me.", "Caption", c.act), IDOK);
        EXPECT_NE(driver.dialog, 0u) << "the box never came up";
        EXPECT_EQ(FindMessageBox(), 0u) << "the box is still there";
        DispatchPending();
    }
    // Escape in the box is the box's: the owner's WindowProc never saw it.
    EXPECT_EQ(g_quitFlag, 0);
}

TEST_F(MessageBoxTest, BoxShowsCaptionAndTextAndBelongsToItsOwner)
{
    const char *text = "Wrote image representation of depth buffer to 'depth_test.bmp'.\n"
                       "Second line, caf\xe9.";
    EXPECT_EQ(RunBox(text, "Error", [](Window) { FakeTap(XK_Return); }), IDOK);
    EXPECT_EQ(driver.title, "Error");
    EXPECT_EQ(driver.wmName, "Error");
    // The property is UTF-8; the text came in Windows-1252.
    EXPECT_EQ(driver.text, "Wrote image representation of depth buffer to 'depth_test.bmp'.\n"
                           "Second line, caf\xc3\xa9.");
    EXPECT_EQ(driver.transientFor, X11Part(owner)->xid);
    ASSERT_EQ(driver.windowType.size(), 1u);
    EXPECT_EQ((Atom)driver.windowType[0],
              XInternAtom(X11Display(), "_NET_WM_WINDOW_TYPE_DIALOG", False));
}

TEST_F(MessageBoxTest, OwnerGetsItsMessagesButNoInputWhileTheBoxIsOpen)
{
    // The driver's WM_USER reaches the owner's procedure while the box is
    // open; a drag over the owner meanwhile does not (the owner is disabled,
    // so WindowProc's anchor stays unset), nor do the box's keys.
    EXPECT_EQ(RunBox("Wait.", "Error",
                     [&](Window)
                     {
                         // The owner's corner, beside the box centred on it.
                         FakePointer(60, 60);
                         FakeButton(1, 1);
                         FakePointer(70, 70);
                         FakeButton(1, 0);
                         FakeTap(XK_Return);
                     }),
              IDOK);
    EXPECT_GE(driver.calls, 1);
    EXPECT_NE(driver.dialog, 0u);
    DispatchPending();
    EXPECT_EQ(g_dragAnchor.x, -1);
    EXPECT_EQ(g_keyTable[VK_RETURN], 0);
    // Afterwards the owner has its input back.
    FakeButton(1, 1);
    FakePointer(270, 210);
    DispatchPending();
    FakeButton(1, 0);
    EXPECT_EQ(g_dragAnchor.x, 270 - 50);
}

// The pixels of the cursor the server shows at (x, y), once it is there.
static std::vector<unsigned long> CursorAt(int x, int y)
{
    FakePointer(x, y);
    std::vector<unsigned long> pixels;
    for (int tries = 0; tries < 200; tries++)
    {
        int px, py;
        Window root, child;
        unsigned mask;
        XQueryPointer(X11Display(), DefaultRootWindow(X11Display()), &root, &child, &px, &py, &px,
                      &py, &mask);
        if (px != x || py != y)
        {
            Sleep(5);
            continue;
        }
        XFixesCursorImage *image = XFixesGetCursorImage(X11Display());
        if (image)
        {
            pixels.assign(image->pixels, image->pixels + image->width * image->height);
            XFree(image);
        }
        break;
    }
    return pixels;
}

TEST_F(MessageBoxTest, TheBoxShowsTheArrowWhereItsOwnerHasNone)
{
    // Windows' boxes show the arrow; the owner's class here has no cursor,
    // so over the owner the server shows the root's.
    std::vector<unsigned long> overBox, overOwner;
    EXPECT_EQ(RunBox("Point at me.", "Error",
                     [&](Window dialog)
                     {
                         XWindowAttributes box;
                         XGetWindowAttributes(X11Display(), dialog, &box);
                         int x, y;
                         Window child;
                         XTranslateCoordinates(X11Display(), dialog, box.root, box.width / 2, 4, &x,
                                               &y, &child);
                         overBox = CursorAt(x, y);
                         overOwner = CursorAt(60, 60);
                         FakeTap(XK_Return);
                     }),
              IDOK);
    ASSERT_FALSE(overBox.empty());
    ASSERT_FALSE(overOwner.empty());
    EXPECT_NE(overBox, overOwner) << "the box shows its owner's cursor";
}

TEST_F(MessageBoxTest, QuitDuringTheBoxEndsItAndStaysQueued)
{
    EXPECT_EQ(RunBox("Quit while open.", "Error", [](Window) { PostQuitMessage(3); }), IDOK);
    EXPECT_EQ(FindMessageBox(), 0u);
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, (WPARAM)3);
}

// ---- ShowMessage ------------------------------------------------------------

TEST_F(MessageBoxTest, ShowMessageClearsAKeyWhoseReleaseTheBoxTook)
{
    g_glWindow.window = owner;
    // 'P' goes down in the owner; its release happens while the box has the
    // keyboard, so the owner never hears of it.
    FakeKey(XK_p, 1);
    DispatchPending();
    ASSERT_EQ(g_keyTable[LETTER_P_KEY], 1);
    g_handledKeys[LETTER_P_KEY] = 1;
    driver.act = [](Window)
    {
        FakeKey(XK_p, 0);
        FakeTap(XK_Return);
    };
    PostMessageA(owner, WM_USER, 0, 0);
    ShowMessage("Could not open '%s' to save.", "depth_test.bmp");
    EXPECT_EQ(driver.text, "Could not open 'depth_test.bmp' to save.");
    EXPECT_EQ(driver.title, "Error");
    EXPECT_EQ(driver.transientFor, X11Part(owner)->xid);
    EXPECT_EQ(g_keyTable[LETTER_P_KEY], 0);
    EXPECT_EQ(g_handledKeys[LETTER_P_KEY], 0);
}

TEST_F(MessageBoxTest, ShowMessageCutsALongTextAtItsBuffer)
{
    g_glWindow.window = owner;
    std::string longText(3000, 'x');
    for (size_t i = 0; i < longText.size(); i += 50)
        longText[i] = ' ';
    driver.act = [](Window) { FakeTap(XK_Return); };
    PostMessageA(owner, WM_USER, 0, 0);
    ShowMessage("%s", longText.c_str());
    EXPECT_EQ(driver.text, longText.substr(0, MESSAGE_BUFFER_SIZE - 1));
}

TEST_F(MessageBoxTest, ShowMessageWithoutTheWindowShowsNothing)
{
    g_glWindow.window = 0;
    g_keyTable[DIGIT_1_KEY] = 1;
    driver.act = [](Window) { FakeTap(XK_Return); };
    ShowMessage("Model load failed.");
    EXPECT_EQ(driver.calls, 0);
    EXPECT_EQ(g_keyTable[DIGIT_1_KEY], 1);
}
