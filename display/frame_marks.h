// Marks at the seams of the program's own frame (RunFrame, RenderFrame,
// UpdateWindowShape), for a tool that times the frame stage by stage. With no
// listener a mark costs one test of a null pointer; the program never sets
// one. A mark that a frame does not reach (a lost target, a shape already
// empty) is simply not made.
#pragma once

enum FrameMark
{
    FRAME_MARK_BEGUN,        // RunFrame starts
    FRAME_MARK_SCENE_POSED,  // UpdateScene returned
    FRAME_MARK_DRAWN,        // the entities are submitted to the target
    FRAME_MARK_DEPTH_READ,   // the target's depth image is read back
    FRAME_MARK_SCANNED,      // the silhouette polygons are made
    FRAME_MARK_REGION_BUILT, // the region is made from them
    FRAME_MARK_REGION_SET,   // SetWindowRgn returned
    FRAME_MARK_PRESENTED,    // the target's colour is drawn into the window
    FRAME_MARK_SWAPPED,      // SwapBuffers returned
    FRAME_MARK_COUNT
};

typedef void (*FrameMarkListener)(FrameMark mark);

// Null in the program; a timing tool sets it before it runs frames.
extern FrameMarkListener g_frameMarkListener;

inline void MarkFrame(FrameMark mark)
{
    if (g_frameMarkListener)
        g_frameMarkListener(mark);
}
