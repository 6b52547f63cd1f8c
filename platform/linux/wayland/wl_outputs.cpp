// The outputs of wl_outputs.h. An output that comes after the choice of
// window system is not followed (the count was settled when the GL loaded).
#include "platform/linux/wayland/wl_outputs.h"

enum
{
    MAX_OUTPUTS = 16,
    OUTPUT_VERSION = 2 // modes and "done"; nothing later is read
};

struct OutputRecord
{
    wl_output *output;
    int refreshMilliHertz; // of the current mode; 0 until it came
};

static OutputRecord outputs[MAX_OUTPUTS];
static int outputCount;

static void Geometry(void *, wl_output *, int32_t, int32_t, int32_t, int32_t, int32_t, const char *,
                     const char *, int32_t)
{
}

static void Mode(void *data, wl_output *, uint32_t flags, int32_t, int32_t, int32_t refresh)
{
    if (flags & WL_OUTPUT_MODE_CURRENT)
        ((OutputRecord *)data)->refreshMilliHertz = refresh;
}

static void Done(void *, wl_output *) {}

static void Scale(void *, wl_output *, int32_t) {}

static wl_output_listener OutputListener()
{
    wl_output_listener listener = {};
    listener.geometry = Geometry;
    listener.mode = Mode;
    listener.done = Done;
    listener.scale = Scale;
    return listener;
}

static const wl_output_listener OUTPUT_LISTENER = OutputListener();

void WlTakeOutput(wl_registry *registry, uint32_t name, uint32_t version)
{
    if (outputCount == MAX_OUTPUTS)
        return;
    OutputRecord *record = &outputs[outputCount];
    record->output = (wl_output *)wl_registry_bind(
        registry, name, &wl_output_interface,
        version < (uint32_t)OUTPUT_VERSION ? version : (uint32_t)OUTPUT_VERSION);
    if (!record->output)
        return;
    record->refreshMilliHertz = 0;
    wl_output_add_listener(record->output, &OUTPUT_LISTENER, record);
    outputCount++;
}

int WlFastestRefreshMilliHertz(void)
{
    int fastest = 0;
    for (int i = 0; i < outputCount; i++)
        if (outputs[i].refreshMilliHertz > fastest)
            fastest = outputs[i].refreshMilliHertz;
    return fastest;
}

void WlReleaseOutputs(void)
{
    for (int i = 0; i < outputCount; i++)
        wl_output_destroy(outputs[i].output);
    outputCount = 0;
}
