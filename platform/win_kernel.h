// KERNEL32: the module handle, the tick count and sleeping.
#pragma once
#include "platform/win_types.h"
#ifndef _WIN32
#include "platform/linux/shared/linux_kernel.h"
#endif
