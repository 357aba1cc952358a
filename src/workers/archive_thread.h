#pragma once

#include "common/globals.h"
#include "framework/message_map.h"
#include "framework/win_thread.h"
#include "model/archive_format.h"
#include "workers/archive_file.h"

#include <memory>
#include <string>
#include <system_error>

// Keeps the archive; no other thread touches it. It loads the archive file
// in its start step, makes each batch it receives durable as it arrives,
// writes the whole file in its end step (after every message queued before
// the quit request) and waits for messages in between. A file it cannot read
// is never written; the window is told once. A batch that cannot be written
// stays in memory and goes with the next write; the window is told once per
// run of failures. An end step that cannot save says so on standard error
// and ends the thread with exit code 1.
class CArchiveThread : public CWinThread {
public:
    // `directory` holds the archive file and ends with '/'. `write` is
    // replaceable so tests can make the disk fail.
    explicit CArchiveThread(std::string directory = g_fileLocations.archiveDir, WriteFunction write = {});

protected:
    bool InitInstance() override;
    int ExitInstance() override;
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    void LoadArchive();
    int SaveArchive();
    void TellIfWriteFailed(const std::error_code& error);

    void OnArchiveLinks(std::unique_ptr<CLinkArray> received);
    void OnGetArchive();
    void OnOpenArchived(std::unique_ptr<StringPayload> headline);

    CMyArchive m_archive;
    CMyArchiveFile m_file;
    WriteFunction m_write;
    bool m_writeFailing = false;  // told of a failure, and none has succeeded since
    MessageMap<CArchiveThread> m_messages;
};
