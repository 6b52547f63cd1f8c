// The screen saver asks the foreground window first: a window procedure
// that refuses SC_SCREENSAVE keeps it off, one that leaves it to
// DefWindowProcA lets it start. Runs on the server's own saver with a
// one-second timeout, so each case takes a few seconds of real time.
#include "window_driver.h"

#include "display/window_proc.h"
#include "platform/linux/linux_kernel.h"
#include "platform/linux/x11_display.h"

#include <X11/extensions/scrnsaver.h>

static int screenSaverAsks;

static LRESULT CALLBACK CountingWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SYSCOMMAND && wParam == SC_SCREENSAVE)
        screenSaverAsks++;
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
    EXPECT_FALSE(PumpFor(3000));
    EXPECT_GE(screenSaverAsks, 1);
}

TEST_F(ScreenSaverTest, DefaultHandlingLetsTheSaverStart)
{
    className = "QnSaverAllows";
    window = CreateTestWindow(className, 0, 0, 0, 100, 100);
    ShowAndFocus(window);
    EXPECT_TRUE(PumpFor(3000));
    std::vector<RecordedMessage> commands = RecordedOf(WM_SYSCOMMAND);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands[0].wParam, (WPARAM)SC_SCREENSAVE);
}
