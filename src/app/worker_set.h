#pragma once

#include "framework/thread_handle.h"
#include "workers/archive_thread.h"
#include "workers/background_thread.h"
#include "workers/foreground_thread.h"

// The three workers of a run. The current links the last run kept are read
// first; then they start archive, foreground, background,
// each reference stored before the next worker starts (each one may post
// to those before it), and stop in the opposite order, each waited for: the
// foreground has ended before the archive is asked to quit, so every batch
// it handed over is in the archive when the archive's end step runs.
class WorkerSet {
public:
    WorkerSet() = default;
    WorkerSet(const WorkerSet&) = delete;
    WorkerSet& operator=(const WorkerSet&) = delete;
    ~WorkerSet();

    void Start();
    // Stops background, foreground, archive, waiting for each. Returns the
    // archive worker's exit code: non-zero when its end step could not save
    // the archive file.
    int Stop();
    // Releases the worker objects (stopping any still running) and clears
    // the references.
    void Release();

private:
    ThreadHandle<CArchiveThread> m_archive;
    ThreadHandle<CForegroundThread> m_foreground;
    ThreadHandle<CBackgroundThread> m_background;
};
