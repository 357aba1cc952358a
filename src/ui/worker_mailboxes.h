#pragma once

#include "framework/message.h"

// Where the main window's requests to the workers go. A request to a worker
// that is not running is dropped with its payload.
struct WorkerMailboxes {
    Mailbox foreground;
    Mailbox archive;
    Mailbox background;

    // The workers of the running program.
    static WorkerMailboxes Running();
};
