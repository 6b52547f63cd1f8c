// The scripted user: in every cycle of 8 seconds a drag of the model one way,
// '2' held for 2 s, a drag back, '1' held for 2 s. Never 'P' (its message box
// would stop the frames). Driven in ticks of 50 ms through XTest.
#pragma once
#include <X11/Xlib.h>

enum
{
    SOAK_TICK_MS = 50,
    SOAK_TICKS_PER_SECOND = 1000 / SOAK_TICK_MS
};

struct SoakInput
{
    Display *display;
    Window window;
    int pointerX, pointerY;
    int dragging;         // button 1 held
    int dragDirection;    // +1 or -1
    int windowX, windowY; // where the window was when the drag began
    int keyDown;          // keysym held, or 0
    int dragsTried;
    int dragsMoved;  // drags after which the window stood elsewhere
    int dragsMissed; // cycles with no point on the shape to press
};

void StartInput(SoakInput *input, Display *display, Window window);
// What the script does at this tick (counted from the start of the input).
void StepInput(SoakInput *input, long tick);
// Lets go of anything held, then presses and releases Esc.
void SendEscape(SoakInput *input);
