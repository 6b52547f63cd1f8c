// How many threads Mesa's software rasteriser (llvmpipe) may start for the
// program. Mesa starts one per processor by default; for a 640 x 480 image
// more than a few only add wake-ups. The swaps are paced to the display, so
// the count is the cheapest in CPU time that still makes the display's
// refresh period with room to spare, measured with tools/frame_timer paced:
// on a display of up to 80 Hz two threads (a frame in under half of a 60 Hz
// period, 11 % less CPU time than four; the calling thread alone saves 4 %
// more but fills three quarters of the period), on a faster one four (two
// and three fall short of 144 Hz). Never more than the processors the
// process may run on, none on one. A user's own LP_NUM_THREADS (Mesa's
// variable) is left as it is, and so are drivers that do not read it. The
// fault "RasteriserThreads" makes the layer leave Mesa's default, for
// measuring against it.
#pragma once

// Mesa reads the variable when it opens its screen for a display, so the
// choice of window system calls this before the chosen system's GL loads,
// with the fastest refresh rate of its monitors (the window may go to any;
// 0: not known, 60 Hz), asked of that system through its table, never of
// another.
void LinuxChooseRasteriserThreads(int fastestRefreshMilliHertz);
// The llvmpipe rasteriser threads running in this process, counted by their
// names (llvmpipe-0, llvmpipe-1, ...); -1 when the process's threads cannot
// be listed. For the frame tool's report and the tests.
int LinuxRunningRasteriserThreads(void);
