#pragma once

#include "framework/failure_run.h"
#include "framework/message_map.h"
#include "framework/win_thread.h"
#include "workers/archive_file.h"
#include "workers/archive_store.h"
#include "workers/current_links_file.h"

#include <memory>
#include <string>
#include <system_error>

// Keeps the archive; no other thread changes it. It maps the archive file
// in its start step and reads the records there (ArchiveStore), hands the
// window snapshots that share them, makes each batch it receives durable as
// it arrives, writes the whole file in its end step (after every message
// queued before the quit request) unless write-through has, and waits for
// messages in between. A file it cannot read
// is never written; the window is told once. A link whose target is missing
// is left as it is and told once; its records wait in memory, as for a full
// disk, until the target is back, and an end step with it still missing says
// so on standard error and ends with exit code 1. A batch that cannot be written
// stays in memory and goes with the next write; the window is told once per
// run of failures. An end step that cannot save says so on standard error
// and ends the thread with exit code 1.
//
// It also keeps the foreground worker's copies of the current list in their
// file, each written once the archive file holds every batch handed over
// before it: a list on disk never counts a link as archived that the
// archive file lacks, so a crash may at worst archive a link twice, never
// lose it.
class CArchiveThread : public CWinThread {
public:
    // `directory` holds the archive file and ends with '/'. `write` is
    // replaceable so tests can make the disk fail. `currentLinks` is the
    // current links' file as the start read it.
    CArchiveThread(const std::string& directory, WriteFunction write, CurrentLinksFile currentLinks);

protected:
    bool InitInstance() override;
    int ExitInstance() override;
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    void LoadArchive();
    int SaveArchive();
    // Writes a held copy of the current list once the archive file has
    // caught up.
    void KeepCurrentIfArchiveWhole();
    // Once per file, at start: `link`'s target is missing.
    void TellTargetMissing(const std::string& link, const std::string& target, const char* written);
    // Once per run of failed writes of that file.
    void TellIfWriteFailed(FailureRun& writes, const std::string& path, const std::error_code& error,
                           const char* consequence);

    void OnArchiveLinks(std::unique_ptr<CLinkArray> received);
    void OnKeepCurrent(std::unique_ptr<CLinkArray> current);
    void OnGetArchive();
    void OnOpenArchived(std::unique_ptr<StringPayload> headline);

    ArchiveStore m_archive;
    CMyArchiveFile m_file;
    CurrentLinksFile m_currentLinks;
    WriteFunction m_write;
    FailureRun m_archiveWrites;
    FailureRun m_currentWrites;
    MessageMap<CArchiveThread> m_messages;
};
