// X servers of Wayland desktops (XWayland), whose compositors show an X
// window's whole buffer and ignore its bounding shape. There the layer's
// top-level GL windows are see-through: a depth-32 visual with alpha, the
// region as the input shape alone (x11_region_window.cpp), and the region
// drawn into the window's alpha just before each swap (here).
#pragma once
#include <X11/Xlib.h>

// 1 when the server is XWayland: it offers the XWAYLAND extension (newer
// servers), or its RandR outputs are named XWAYLAND0, XWAYLAND1, ... (22.1
// and older). Asked once per connection; a round trip or two the first time.
int X11IsXWayland(Display *display);

// Before the swap of the X window `xid`: when it is a see-through window of
// the layer and the current GL context draws on it, every pixel outside its
// region becomes transparent and every pixel inside opaque
// (GlApplyRegionAlpha); while a size a manager imposed is being undone, the
// region held for the window's own size, or nothing at all
// (x11_imposed_size.h). Anything else is left as it is.
void X11ApplyWindowAlpha(Window xid);
