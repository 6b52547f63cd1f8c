// Waits until the window system has done what the program asked of it, so
// that a timed stage includes that work: the X server's on Linux, GDI's
// batched calls on Windows.
#pragma once

void FinishWindowSystemWork(void);
