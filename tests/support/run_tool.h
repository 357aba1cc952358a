#pragma once

#include <string>
#include <vector>

// What a tool run to its end left: its exit status (-1 when it could not
// start or did not exit) and everything it wrote to standard output and
// standard error.
struct ToolRun {
    int status = -1;
    std::string output;
};

// Runs `command` (its first word looked up in PATH) and waits for it.
// Started with posix_spawn rather than QProcess: the race detector cannot
// follow the clone QProcess makes, and then takes the whole test down.
ToolRun RunTool(std::vector<std::string> command);
