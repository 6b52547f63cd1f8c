// The outputs of wl_outputs.h. An output that comes or goes after the choice
// of window system is not followed (the layer takes the layout once, as the
// program reads the screen once).
#include "platform/linux/wayland/wl_outputs.h"

#include "xdg-output-unstable-v1-client-protocol.h"

enum
{
    MAX_OUTPUTS = 16,
    OUTPUT_VERSION = 2 // geometry, modes, "done" and the scale
};

struct OutputRecord
{
    wl_output *output;
    zxdg_output_v1 *logical; // null without xdg-output
    int refreshMilliHertz;   // of the current mode; 0 until it came
    // The compositor's coordinates: wl_output's position, mode and scale,
    // and xdg-output's logical place once it said it (hasLogical).
    int x, y, modeWidth, modeHeight, scale, transform;
    int hasLogical, logicalX, logicalY, logicalWidth, logicalHeight;
};

static OutputRecord outputs[MAX_OUTPUTS];
static int outputCount;

// ---- wl_output --------------------------------------------------------------

static void Geometry(void *data, wl_output *, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                     const char *, const char *, int32_t transform)
{
    OutputRecord *record = (OutputRecord *)data;
    record->x = x;
    record->y = y;
    record->transform = transform;
}

static void Mode(void *data, wl_output *, uint32_t flags, int32_t width, int32_t height,
                 int32_t refresh)
{
    if (!(flags & WL_OUTPUT_MODE_CURRENT))
        return;
    OutputRecord *record = (OutputRecord *)data;
    record->refreshMilliHertz = refresh;
    record->modeWidth = width;
    record->modeHeight = height;
}

static void Done(void *, wl_output *) {}

static void Scale(void *data, wl_output *, int32_t factor)
{
    ((OutputRecord *)data)->scale = factor > 0 ? factor : 1;
}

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
    *record = OutputRecord();
    record->output = (wl_output *)wl_registry_bind(
        registry, name, &wl_output_interface,
        version < (uint32_t)OUTPUT_VERSION ? version : (uint32_t)OUTPUT_VERSION);
    if (!record->output)
        return;
    record->scale = 1;
    wl_output_add_listener(record->output, &OUTPUT_LISTENER, record);
    outputCount++;
}

// ---- xdg-output -------------------------------------------------------------

static void LogicalPosition(void *data, zxdg_output_v1 *, int32_t x, int32_t y)
{
    OutputRecord *record = (OutputRecord *)data;
    record->hasLogical = 1;
    record->logicalX = x;
    record->logicalY = y;
}

static void LogicalSize(void *data, zxdg_output_v1 *, int32_t width, int32_t height)
{
    OutputRecord *record = (OutputRecord *)data;
    record->logicalWidth = width;
    record->logicalHeight = height;
}

static void LogicalDone(void *, zxdg_output_v1 *) {}

static void LogicalName(void *, zxdg_output_v1 *, const char *) {}

static zxdg_output_v1_listener LogicalListener()
{
    zxdg_output_v1_listener listener = {};
    listener.logical_position = LogicalPosition;
    listener.logical_size = LogicalSize;
    listener.done = LogicalDone;
    listener.name = LogicalName;
    listener.description = LogicalName;
    return listener;
}

static const zxdg_output_v1_listener LOGICAL_LISTENER = LogicalListener();

void WlFollowOutputLayout(zxdg_output_manager_v1 *manager)
{
    if (!manager)
        return;
    for (int i = 0; i < outputCount; i++)
    {
        outputs[i].logical = zxdg_output_manager_v1_get_xdg_output(manager, outputs[i].output);
        zxdg_output_v1_add_listener(outputs[i].logical, &LOGICAL_LISTENER, &outputs[i]);
    }
}

// ---- The layout -------------------------------------------------------------

int WlFastestRefreshMilliHertz(void)
{
    int fastest = 0;
    for (int i = 0; i < outputCount; i++)
        if (outputs[i].refreshMilliHertz > fastest)
            fastest = outputs[i].refreshMilliHertz;
    return fastest;
}

// The output's place in the compositor's logical coordinates. Without
// xdg-output, the mode turned as the output is turned, divided by its scale.
static RECT CompositorPlace(const OutputRecord *o)
{
    if (o->hasLogical && o->logicalWidth > 0 && o->logicalHeight > 0)
        return RECT{o->logicalX, o->logicalY, o->logicalX + o->logicalWidth,
                    o->logicalY + o->logicalHeight};
    int quarterTurn = o->transform & 1; // 90 and 270, flipped or not
    int width = (quarterTurn ? o->modeHeight : o->modeWidth) / o->scale;
    int height = (quarterTurn ? o->modeWidth : o->modeHeight) / o->scale;
    return RECT{o->x, o->y, o->x + width, o->y + height};
}

// The output's place in the desktop's coordinates (the first output's
// top-left corner at (0, 0)).
static RECT DesktopPlace(int index)
{
    RECT first = CompositorPlace(&outputs[0]);
    RECT place = CompositorPlace(&outputs[index]);
    return RECT{place.left - first.left, place.top - first.top, place.right - first.left,
                place.bottom - first.top};
}

// How far the point is from the rectangle, in the larger of the two axes.
static long long Distance(const RECT &r, long x, long y)
{
    long long dx =
        x < r.left ? (long long)r.left - x : (x >= r.right ? (long long)x - r.right + 1 : 0);
    long long dy =
        y < r.top ? (long long)r.top - y : (y >= r.bottom ? (long long)y - r.bottom + 1 : 0);
    return dx > dy ? dx : dy;
}

wl_output *WlOutputForRect(const RECT *rect, POINT *origin)
{
    origin->x = origin->y = 0;
    if (outputCount == 0)
        return 0;
    int best = 0;
    long long bestDistance = -1;
    for (int i = 0; i < outputCount; i++)
    {
        long long distance = Distance(DesktopPlace(i), rect->left, rect->top);
        if (bestDistance < 0 || distance < bestDistance)
        {
            best = i;
            bestDistance = distance;
        }
    }
    RECT place = DesktopPlace(best);
    origin->x = place.left;
    origin->y = place.top;
    return outputs[best].output;
}

void WlReleaseOutputs(void)
{
    for (int i = 0; i < outputCount; i++)
    {
        if (outputs[i].logical)
            zxdg_output_v1_destroy(outputs[i].logical);
        wl_output_destroy(outputs[i].output);
    }
    outputCount = 0;
}
