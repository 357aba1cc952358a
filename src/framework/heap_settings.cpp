#include "framework/heap_settings.h"

#include <malloc.h>

namespace {

// glibc's starting value.
constexpr int kMmapThreshold = 128 * 1024;

}  // namespace

void SetHeapForLongRun()
{
    // A fixed threshold: the large buffers of a save or a download go back
    // to the system when freed. Left to move, it rises to the largest block
    // freed, and from then on such buffers stay in their thread's heap for
    // the rest of a run that sits in the tray all day.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    // One arena for all threads instead of one per thread (the workers, Qt's
    // event and pool threads): each arena keeps pages of its own that the
    // others cannot reuse. The threads seldom allocate at once, and each
    // still takes small blocks from its own cache without the lock.
    mallopt(M_ARENA_MAX, 1);
}

void ReturnFreedHeap()
{
    malloc_trim(0);
}
