// The main loop's message pass: one message per pass, before any frame.
#pragma once

// Takes one message from the queue: WM_QUIT sets the quit flag, any other
// message is translated and dispatched. 1 when a message was taken, 0 when
// the queue was empty (the pass then draws a frame).
int HandleOneMessage(void);
