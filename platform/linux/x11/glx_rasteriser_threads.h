// How many threads Mesa's software rasteriser (llvmpipe) may start for the
// program. Mesa starts one per processor by default; for a 640 x 480 image
// more than a few only add wake-ups: measured with tools/frame_timer, four
// threads draw the toy's frame about as fast as fifteen with 30 % less CPU
// time, and fewer than four draw it slower. So the layer asks for at most four,
// and never more than the processors the process may run on. A user's own
// LP_NUM_THREADS (Mesa's variable) is left as it is, and so are drivers
// that do not read it. The fault "RasteriserThreads" makes the layer leave
// Mesa's default, for measuring against it.
#pragma once

// Mesa reads the variable when it opens its screen for a display, so this
// runs before the layer's connection is opened.
void GlxChooseRasteriserThreads(void);
// The llvmpipe rasteriser threads running in this process, counted by their
// names (llvmpipe-0, llvmpipe-1, ...); -1 when the process's threads cannot
// be listed. For the frame tool's report and the tests.
int GlxRunningRasteriserThreads(void);
