// The record behind an HDC, shared by both window systems (moved to
// shared/linux_device_context.h; this name stays for the X11 half's callers).
#pragma once
#include "platform/linux/shared/linux_device_context.h"
