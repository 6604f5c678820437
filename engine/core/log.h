// Log lines go to standard error and to the observers (so they show in the runner's trace).
#pragma once

#include <string>

namespace pw {

void logLine(const std::string& msg);
// Silences standard error output (tests that provoke errors on purpose use it).
void setLogQuiet(bool quiet);

}  // namespace pw
