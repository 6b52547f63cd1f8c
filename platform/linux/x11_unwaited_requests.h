// Requests whose outcome the layer does not wait for. Waiting for a request
// (XSync) costs the whole of the server's work on it; a request whose failure
// the caller learns nothing from is sent and the layer goes on, so that the
// server works while the program does. An error that such a request raises
// later is caught whenever it arrives, under the trap of another call or
// none (never Xlib's default handler, which ends the process), and goes to
// the diagnostics; errors of any other request pass on as before.
//   X11BeginUnwaited(d); ...requests...; X11EndUnwaited(d);
// A request that waits for its reply between the two (XGetGeometry) returns
// its failure as usual, and its error is caught the same way.
#pragma once
#include <X11/Xlib.h>

void X11BeginUnwaited(Display *display);
// Closes the span and sends what is buffered, so the server starts on it.
void X11EndUnwaited(Display *display);
