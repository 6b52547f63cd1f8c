// A window's EGL surface on its wl_egl_window, and the layer's EGL contexts:
// what the window and pbuffer parts of the Wayland half ask of them.
#pragma once
#include "platform/linux/shared/linux_window.h"

#include <EGL/egl.h>

// The window is going away, or changed size: its EGL surface goes with it
// (no context keeps drawing into it), or follows the size.
void EglForgetWindowSurface(LinuxWindow *window);
void EglResizeWindowSurface(LinuxWindow *window);

// The one share group of the layer's EGL contexts (as glx_share_group.h on
// GLX): a live member to share with, null for none; joining fails only when
// memory runs out.
EGLContext EglShareGroupMember(void);
int EglJoinShareGroup(EGLContext context);
void EglLeaveShareGroup(EGLContext context);

// The pbuffer the current context draws into; null for a window or none.
// A pbuffer going away that is current leaves nothing current.
struct LinuxEglPbuffer *EglCurrentPbuffer(void);
void EglReleaseCurrent(void);
