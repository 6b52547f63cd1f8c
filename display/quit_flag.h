// Whether the run should end: Esc in the window procedure and WM_QUIT in the
// main loop's message pass both end it, and the loop reads it every pass.
#pragma once

// 1 once the run should end: set by WindowProc on Esc and by the main loop
// on WM_QUIT; nothing clears it.
extern int g_quitFlag;
