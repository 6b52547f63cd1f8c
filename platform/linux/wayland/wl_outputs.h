// The compositor's outputs, as far as the layer needs them: each one's
// current refresh rate, for the software rasteriser's thread count
// (shared/rasteriser_threads.h), asked of the compositor the layer speaks to
// rather than of an X server.
#pragma once
#include <wayland-client.h>

// Binds the output global `name` (from the registry's announcement).
void WlTakeOutput(wl_registry *registry, uint32_t name, uint32_t version);
// The fastest current refresh rate of the outputs in millihertz; 0 when none
// said one (the modes come with the round trip after the bind).
int WlFastestRefreshMilliHertz(void);
// Releases every output taken.
void WlReleaseOutputs(void);
