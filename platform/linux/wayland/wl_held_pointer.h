// Which place of a window's surface the compositor's pointer positions are
// from while a button is held. Compositors differ: sway keeps the place the
// surface had at the press, however the window has moved since; labwc and
// KWin take the place it has now. Counting with the wrong one turns each
// move of the window into pointer motion, and a drag runs away.
//
// The pointer's own motion (zwp_relative_pointer_v1) tells them apart: the
// first motion with a button held after the compositor took a move of the
// window's place shows which place its position is from. Until one has
// shown it (and on a compositor that sends no relative motion, as KWin for
// an absolute device), positions are from the place the surface has now.
#pragma once
#include "platform/linux/shared/linux_win_user.h"

// A first button went down; `placed` is the place the compositor has
// taken for the surface.
void WlHeldPress(POINT placed);

// Motion the pointer's own device made in the frame under way, summed.
void WlHeldRelativeMotion(double dx, double dy);

// The place a surface position (sx, sy) of the frame under way is from;
// `held` when a button is down. Learns the compositor's way from the
// frame's relative motion, and forgets that motion.
POINT WlHeldOrigin(POINT placed, double sx, double sy, int held);
