// A trap for X errors around the per-frame GLX calls of direct rendering
// (make-current, the render-texture copy). Their errors reach the handler
// while the call runs: the client library reports them itself, or they come
// with a reply the call waits for. So, unlike X11BeginTrap, this trap costs no
// round trip to the server, which matters three times a frame.
#pragma once
#include <X11/Xlib.h>

void GlxBeginDirectTrap(void);
// The first error code caught since GlxBeginDirectTrap; 0 for none.
int GlxEndDirectTrap(void);
