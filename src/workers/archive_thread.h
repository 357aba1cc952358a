#pragma once

#include "common/globals.h"
#include "framework/message_map.h"
#include "framework/win_thread.h"
#include "workers/my_archive.h"
#include "workers/my_archive_file.h"

#include <string>

// Keeps the archive; no other thread touches it. It loads the archive file
// in its start step, makes each batch it receives durable as it arrives,
// writes the whole file in its end step (after every message queued before
// the quit request) and waits for messages in between. A file it cannot read
// is never written; the window is told once.
class CArchiveThread : public CWinThread {
public:
    // `directory` holds the archive file and ends with '/'.
    explicit CArchiveThread(std::string directory = g_fileLocations.archiveDir);

protected:
    bool InitInstance() override;
    int ExitInstance() override;
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    void LoadArchive();
    void SaveArchive();

    void OnArchiveLinks(Message message);
    void OnGetArchive(Message message);
    void OnOpenArchived(Message message);

    CMyArchive m_archive;
    CMyArchiveFile m_file;
    MessageMap<CArchiveThread> m_messages;
};
