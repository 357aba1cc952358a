#pragma once

#include "framework/message.h"

#include <functional>

// Where the main window's requests to the workers go. A request to a worker
// that is not running is dropped with its payload.
struct WorkerMailboxes {
    std::function<void(Message)> foreground;
    std::function<void(Message)> archive;
    std::function<void(Message)> background;

    // The workers of the running program.
    static WorkerMailboxes Running();
};
