/*
 * Builds three mailboxes that read their worker's global pointer at each call, so one made before
 * its worker exists delivers once the pointer is set.
 */
#include "ui/worker_mailboxes.h"

#include "common/globals.h"
#include "workers/archive_thread.h"
#include "workers/background_thread.h"
#include "workers/foreground_thread.h"

WorkerMailboxes WorkerMailboxes::Running()
{
    return {
        .foreground =
            [](Message message) {
                // Without a worker the message is not moved on and ends with this call.
                if (g_pForegroundThread)
                    g_pForegroundThread->PostThreadMessage(std::move(message));
            },
        .archive =
            [](Message message) {
                if (g_pArchiveThread)
                    g_pArchiveThread->PostThreadMessage(std::move(message));
            },
        .background =
            [](Message message) {
                if (g_pBackgroundThread)
                    g_pBackgroundThread->PostThreadMessage(std::move(message));
            },
    };
}
