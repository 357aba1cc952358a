#pragma once

#include <string>
#include <vector>

// Starts the program open at `program`, a descriptor, so what runs is the
// very file that descriptor names, whatever has since been put at its path.
// `name` is its argv[0]; `arguments` follow. No shell, no wait for it to
// end: it runs in a process group of its own, with this program's
// environment and working directory, the signal mask and dispositions
// cleared, and no descriptor beyond the standard three and `program` itself
// (a script's interpreter reads the script through it, as /dev/fd/N).
// Nothing is left to reap. False when it could not be started (not
// executable, not a program the system can run, a descriptor open for
// writing somewhere).
bool StartDetached(int program, const std::string& name, const std::vector<std::string>& arguments);
