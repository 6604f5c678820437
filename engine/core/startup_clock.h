#pragma once

// Startup timing for the first-frame benchmark (bench/first_frame.py). When the environment
// holds PEBBLEWICK_STARTUP_T0 (the launcher's CLOCK_MONOTONIC reading, in nanoseconds, just
// before it started us), each stage prints "startup STAGE MS" to standard error: milliseconds
// since that reading. Otherwise it does nothing.

namespace pw {

void startupStamp(const char* stage);

}  // namespace pw
