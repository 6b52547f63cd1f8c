// Drives the layer's windows on the test's X server: a window procedure that
// records what it gets, the message pump, and real input through XTest.
#pragma once
// GoogleTest first: the X headers define names (None, Bool) it uses.
#include <gtest/gtest.h>

#include "platform/win_user.h"

#include <X11/Xlib.h>
#include <string>
#include <vector>

struct RecordedMessage
{
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Everything RecordingProc got, in order; tests clear it.
extern std::vector<RecordedMessage> g_recordedMessages;

// Records the message, then leaves it to DefWindowProcA.
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// A top-level window of a class whose procedure is `windowProc`
// (RecordingProc when null), registered on first use under `className`.
HWND CreateTestWindow(const char *className, WNDPROC windowProc, int x, int y, int width,
                      int height);

// The recorded messages of one kind.
std::vector<RecordedMessage> RecordedOf(UINT message);

// Waits for the server, then translates and dispatches every message until
// the queue stays empty. Returns how many WM_QUIT it took.
int DispatchPending(void);

// Shown, in the foreground and with the keyboard, as the program's window is.
void ShowAndFocus(HWND window);

// Real input, as a user's.
void FakeKey(KeySym keysym, int press);
void FakeTap(KeySym keysym);
void FakePointer(int screenX, int screenY);
void FakeButton(unsigned button, int press);

// The window manager's close box: WM_DELETE_WINDOW sent to the window.
void SendDeleteWindow(HWND window);
void SendDeleteWindowTo(Window xid);

// The open message box: a top-level window with the box's text property;
// 0 for none. Whether a window has the keyboard focus.
Window FindMessageBox(void);
bool HasKeyboard(Window window);

// X property readers; empty or false when the property is missing.
std::string ReadTextProperty(Window xid, const char *name);
std::vector<long> ReadLongProperty(Window xid, const char *name);

// The program's window as its start-up makes it (class "f_quorblenimbol"
// with WindowProc and icon 102, title "Quorble Nimbol", a 640 x 480 frameless
// popup at (0, 0) with a taskbar entry, its own DC), hidden; g_glWindow then
// holds the window, the DC and the module instance.
// `windowProc` stands in for WindowProc where a test must act from inside the
// window procedure (it should pass everything else on to WindowProc).
HWND OpenProgramWindow(WNDPROC windowProc = nullptr);
// The window steps of the program's shut-down: DC, window, class.
void CloseProgramWindow(void);

// The program-wide state WindowProc writes, back to its start: quit flag,
// key tables, drag anchor; also the recorded messages and the fault switch.
void ResetProgramState(void);
