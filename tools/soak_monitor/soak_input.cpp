/*
 * Turns a tick count into fake pointer and key events through XTest. StepInput picks the action
 * from the tick's place in the cycle, and SoakInput carries what is held from one tick to the
 * next, so that SendEscape can release it. Presses and releases hang on exact ticks, so the caller
 * must pass every tick in order.
 */
#include "soak_input.h"

#include "soak_xclient.h"

#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <string.h>

// Ticks of one cycle, and of its steps.
enum
{
    // At 20 ticks a second the cycle has 160: drags at 0 to 12 and 80 to 92, '2' held from 20 to
    // 60, '1' from 100 to 140. None overlap.
    CYCLE_TICKS = 8 * SOAK_TICKS_PER_SECOND,
    DRAG_STEPS = 10,
    DRAG_DX = 60, // pointer travel of one drag; the window moves 1.5 times as far
    DRAG_DY = 40,
    FIRST_DRAG = 0,
    SECOND_DRAG = 4 * SOAK_TICKS_PER_SECOND,
    HOLD_TWO = 1 * SOAK_TICKS_PER_SECOND,
    HOLD_ONE = 5 * SOAK_TICKS_PER_SECOND,
    HOLD_TICKS = 2 * SOAK_TICKS_PER_SECOND
};

static void MovePointer(SoakInput *input, int x, int y)
{
    input->pointerX = x;
    input->pointerY = y;
    XTestFakeMotionEvent(input->display, DefaultScreen(input->display), x, y, CurrentTime);
}

static void Key(SoakInput *input, KeySym key, int down)
{
    KeyCode code = XKeysymToKeycode(input->display, key);
    if (!code)
        return;
    // The keys go to the window whatever the pointer is over.
    XSetInputFocus(input->display, input->window, RevertToPointerRoot, CurrentTime);
    XTestFakeKeyEvent(input->display, code, down ? True : False, CurrentTime);
    input->keyDown = down ? (int)key : 0;
}

static void BeginDrag(SoakInput *input, int direction)
{
    int x, y;
    // On failure dragging stays 0, so the later ticks of this drag do nothing and no button is
    // released that was never pressed.
    if (!PointOnShape(input->display, input->window, &x, &y) ||
        !WindowRootPosition(input->display, input->window, &input->windowX, &input->windowY))
    {
        ++input->dragsMissed;
        return;
    }
    MovePointer(input, x, y);
    XTestFakeButtonEvent(input->display, 1, True, CurrentTime);
    input->dragging = 1;
    input->dragDirection = direction;
    ++input->dragsTried;
}

static void DragStep(SoakInput *input)
{
    // Each step moves 6 by 4 pixels, and both divisions are exact, so the drag back undoes the
    // pointer travel in full.
    MovePointer(input, input->pointerX + input->dragDirection * DRAG_DX / DRAG_STEPS,
                input->pointerY + input->dragDirection * DRAG_DY / DRAG_STEPS);
}

static void EndDrag(SoakInput *input)
{
    XTestFakeButtonEvent(input->display, 1, False, CurrentTime);
    input->dragging = 0;
    // Makes the server handle the release before the window's position is read and compared with
    // the one from BeginDrag.
    XSync(input->display, False);
    int x, y;
    if (WindowRootPosition(input->display, input->window, &x, &y) &&
        (x != input->windowX || y != input->windowY))
        ++input->dragsMoved;
}

static void StepDrag(SoakInput *input, long at, int direction)
{
    // Tick 0 presses, 1 to 10 move, 11 rests and 12 releases.
    if (at == 0)
        BeginDrag(input, direction);
    else if (input->dragging && at <= DRAG_STEPS)
        DragStep(input);
    else if (input->dragging && at == DRAG_STEPS + 2)
        EndDrag(input);
}

void StartInput(SoakInput *input, Display *display, Window window)
{
    memset(input, 0, sizeof *input);
    input->display = display;
    input->window = window;
}

void StepInput(SoakInput *input, long tick)
{
    long at = tick % CYCLE_TICKS;
    if (at >= FIRST_DRAG && at <= FIRST_DRAG + DRAG_STEPS + 2)
        StepDrag(input, at - FIRST_DRAG, +1);
    else if (at >= SECOND_DRAG && at <= SECOND_DRAG + DRAG_STEPS + 2)
        StepDrag(input, at - SECOND_DRAG, -1);
    else if (at == HOLD_TWO)
        Key(input, XK_2, 1);
    else if (at == HOLD_TWO + HOLD_TICKS)
        Key(input, XK_2, 0);
    else if (at == HOLD_ONE)
        Key(input, XK_1, 1);
    else if (at == HOLD_ONE + HOLD_TICKS)
        Key(input, XK_1, 0);
    XFlush(input->display);
}

void SendEscape(SoakInput *input)
{
    // The button and key must be up first, or the program would get Esc in the middle of a drag or
    // hold.
    if (input->dragging)
        EndDrag(input);
    if (input->keyDown)
        Key(input, (KeySym)input->keyDown, 0);
    Key(input, XK_Escape, 1);
    XFlush(input->display);
    Key(input, XK_Escape, 0);
    XFlush(input->display);
}
