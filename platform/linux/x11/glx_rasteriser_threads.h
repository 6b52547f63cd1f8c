// The software rasteriser's thread count on X (shared/rasteriser_threads.h
// says how it is chosen), and the count of its threads running.
#pragma once

// Runs before the layer's X connection is opened; the rate is the fastest
// monitor's, asked on a connection of its own, 60 Hz where none gives one.
void GlxChooseRasteriserThreads(void);
// The llvmpipe rasteriser threads running in this process, counted by their
// names (llvmpipe-0, llvmpipe-1, ...); -1 when the process's threads cannot
// be listed. For the frame tool's report and the tests.
int GlxRunningRasteriserThreads(void);
