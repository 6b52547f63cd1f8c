// The CPU time the whole process has used so far, all its threads (the
// software rasteriser's included), user and system, in microseconds.
#pragma once

double ProcessCpuMicroseconds(void);
