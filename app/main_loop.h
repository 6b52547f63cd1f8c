// The main loop: one message per pass, and a frame whenever the queue is
// empty, until the quit flag is set or the window is gone.
#pragma once

// One frame: the scene update, the frame render, the buffer swap, and the
// 10 ms pause when the settings ask to limit the frame rate.
void RunFrame(void);

// Passes until the quit flag is set. A lost target whose re-creation failed
// has killed the window; the loop then ends too, and the usual shutdown
// follows.
void RunMainLoop(void);
