#pragma once

#include <string>
#include <vector>

// Starts the program at `path` (a full path) with `arguments`, without a
// shell and without waiting for it to end: in a process group of its own,
// with this program's environment and working directory, the signal mask
// and dispositions cleared, and no descriptor beyond the standard three.
// Nothing is left to reap. False when it could not be started (missing,
// not executable, not a program the system can run).
bool StartDetached(const std::string& path, const std::vector<std::string>& arguments);
