#pragma once

#include "app/globals.h"
#include "framework/message_map.h"
#include "framework/win_thread.h"
#include "workers/my_archive.h"

#include <string>

// Keeps the archive; no other thread touches it. It loads the archive file
// in its start step, writes it in its end step (after every message queued
// before the quit request) and waits for messages in between.
class CArchiveThread : public CWinThread {
public:
    // `directory` holds the archive file and ends with '/'.
    explicit CArchiveThread(std::string directory = g_strProgramDir);

protected:
    bool InitInstance() override;
    int ExitInstance() override;
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    std::string ArchivePath() const;
    void LoadArchive();
    void SaveArchive();

    void OnArchiveLinks(Message message);
    void OnGetArchive(Message message);
    void OnOpenArchived(Message message);

    std::string m_directory;
    CMyArchive m_archive;
    MessageMap<CArchiveThread> m_messages;
};
