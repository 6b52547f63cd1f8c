// The compositor's outputs: their layout, as the desktop's coordinates, and
// each one's current refresh rate (for the software rasteriser's thread
// count, shared/rasteriser_threads.h, asked of the compositor the layer
// speaks to rather than of an X server).
//
// The desktop's coordinates are the compositor's logical ones (xdg-output's
// logical position and size; without it, wl_output's position and its mode
// divided by its scale), moved so that the first output announced has its
// top-left corner at (0, 0), as the primary monitor has on Windows: its
// other outputs lie where the layout puts them, to the right, below, or at
// negative coordinates.
#pragma once
#include "platform/linux/shared/linux_win_types.h"

#include <wayland-client.h>

struct zxdg_output_manager_v1;

// Binds the output global `name` (from the registry's announcement).
void WlTakeOutput(wl_registry *registry, uint32_t name, uint32_t version);
// Asks each output taken for its logical place (the answers come with the
// next round trip); null: wl_output's own geometry is used.
void WlFollowOutputLayout(zxdg_output_manager_v1 *manager);
// The fastest current refresh rate of the outputs in millihertz; 0 when none
// said one (the modes come with the round trip after the bind).
int WlFastestRefreshMilliHertz(void);

// The output that shows a window of desktop rectangle `rect`: the one that
// holds its top-left corner (a layer surface belongs to one output, and its
// margins from that output's top-left corner are then never negative; some
// compositors clip it at that output's edges), the one nearest to that
// corner when none holds it (a window moved off the desktop).
// *origin gets that output's top-left corner in the desktop's coordinates.
// Null (origin (0, 0)) when the compositor has announced no output: it then
// places the surface itself.
wl_output *WlOutputForRect(const RECT *rect, POINT *origin);

// Releases every output taken.
void WlReleaseOutputs(void);
