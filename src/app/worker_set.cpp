#include "app/worker_set.h"

#include "common/globals.h"
#include "workers/current_links_file.h"

#include <utility>

WorkerSet::~WorkerSet()
{
    Release();
}

void WorkerSet::Start()
{
    // Read before either worker runs: the foreground worker goes on with the
    // links, the archive worker writes every later copy where they came from.
    CurrentLinksFile currentLinks(g_fileLocations.archiveDir + kCurrentLinksFileName);
    CLinkArray kept;
    currentLinks.Load(kept);
    m_archive = AfxBeginThread<CArchiveThread>(g_fileLocations.archiveDir, WriteFunction{}, std::move(currentLinks));
    g_pArchiveThread = m_archive.get();
    m_foreground = AfxBeginThread<CForegroundThread>(std::move(kept));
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
