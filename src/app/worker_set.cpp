/*
 * Runs three workers and mirrors each in a global pointer; teardown goes in reverse order.
 */
#include "app/worker_set.h"

#include "common/globals.h"

WorkerSet::~WorkerSet()
{
    Release();
}

void WorkerSet::Start()
{
    m_archive = AfxBeginThread<CArchiveThread>();
    g_pArchiveThread = m_archive.get();
    m_foreground = AfxBeginThread<CForegroundThread>();
    g_pForegroundThread = m_foreground.get();
    m_background = AfxBeginThread<CBackgroundThread>();
    g_pBackgroundThread = m_background.get();
}

int WorkerSet::Stop()
{
    m_background.Stop();
    m_foreground.Stop();
    m_archive.Stop();
    // Without an archive worker there is no exit code, so 0 is returned.
    return m_archive ? m_archive->ExitCode() : 0;
}

void WorkerSet::Release()
{
    Stop();
    // Cleared before the release, so the global does not outlive its worker.
    g_pBackgroundThread = nullptr;
    m_background.Release();
    g_pForegroundThread = nullptr;
    m_foreground.Release();
    g_pArchiveThread = nullptr;
    m_archive.Release();
}
