// What Windows keeps and an X window manager may take away: a top-level
// window without a sizing frame (no WS_THICKFRAME) keeps the size the
// program gave it. No shell action makes such a popup full-screen, maximised
// or resized; a manager on X may (a full-screen key, a maximise request, a
// resize request of another client). The layer then asks the manager to take
// it back (the states removed, the window's own place and size asked again),
// tells the program nothing (no WM_MOVE, no WM_SIZE), and shows nothing of
// the window meanwhile: its shape is empty from the first configure of the
// imposed size until a frame of its own size is on the screen, so only what
// lies beneath shows, never a picture drawn for the other size. On XWayland
// the shape that is emptied is the input shape, and the frames meanwhile are
// transparent: there the alpha is what shows.
#pragma once
#include "platform/linux/x11/x11_window.h"

// A configure of the window, before it is recorded. 1 when it gives a size
// the window did not ask for: the layer has asked for its own size back, and
// the caller records nothing of the configure.
int X11RefuseImposedSize(LinuxWindow *window, int width, int height);

// The window's _NET_WM_STATE changed: a full-screen or maximised state that
// a manager set without (yet) changing the size is asked away too.
void X11RefuseImposedStates(LinuxWindow *window);

// SetWindowRgn while the window is being given its size back: the region is
// taken (the handle is dead) and kept, to be the shape once a frame of the
// window's own size is shown. 0 when the window's size is its own (the
// caller shapes the window now).
int X11HoldRegionWhileImposed(LinuxWindow *window, HRGN region);

// Before the swap of a see-through window (x11_xwayland.h): the region its
// frame's alpha follows, in `region` (null: the whole window). 0 while the
// window's size is not its own: the frame then shows nothing at all, however
// large the drawable is now. The first frame of its own size shows the region
// held meanwhile.
int X11RegionOfNextFrame(LinuxWindow *window, HRGN *region);

// A frame was presented in the window (SwapBuffers has put its picture): a
// held shape goes on now.
void X11NoteFramePresented(LinuxWindow *window);

// The window is going away: a held region is released.
void X11ForgetImposedSize(LinuxWindow *window);
