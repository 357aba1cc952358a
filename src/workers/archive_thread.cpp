#include "workers/archive_thread.h"

#include "common/messages.h"
#include "common/open_failure.h"
#include "common/unreadable_file.h"
#include "framework/post.h"
#include "framework/shell_open.h"
#include "model/link_messages.h"
#include "string_table.h"

#include <cstdio>
#include <memory>
#include <utility>

CArchiveThread::CArchiveThread(std::string directory, WriteFunction write)
    : m_file(directory + LoadString(IDS_ARCHIVE_FILE)), m_write(std::move(write))
{
    m_messages.On<msg::LinkSet>(&CArchiveThread::OnArchiveLinks);
    m_messages.On<msg::GetArchive>(&CArchiveThread::OnGetArchive);
    m_messages.On<msg::OpenArchived>(&CArchiveThread::OnOpenArchived);
}

bool CArchiveThread::InitInstance()
{
    LoadArchive();
    return true;
}

int CArchiveThread::ExitInstance()
{
    return SaveArchive();
}

void CArchiveThread::LoadArchive()
{
    const ArchiveLoad loaded = m_file.Load(m_archive);
    // A file just made, or found empty, gets its count at once: a kill
    // before the first batch must not leave a file that is no archive.
    if (loaded.outcome == ArchiveLoad::Outcome::Empty)
        TellIfWriteFailed(m_file.Update(m_archive, m_write));
    if (loaded.outcome != ArchiveLoad::Outcome::Unreadable || !WaitForMainWindow(*this))
        return;
    Post<msg::FileUnreadable>(g_pMainWnd,
                              std::make_unique<StringPayload>(UnreadableFileText(m_file.Path(), loaded.error)));
}

// The window has gone: the one place left to tell is standard error. The
// previous file stays whole.
int CArchiveThread::SaveArchive()
{
    const std::error_code error = m_file.Save(m_archive, m_write);
    if (!error)
        return 0;
    std::fprintf(stderr, "TidewickReporter: cannot save %s: %s\n", m_file.Path().c_str(), error.message().c_str());
    return 1;
}

// Told once when writing starts to fail, and again only after a write has
// succeeded in between.
void CArchiveThread::TellIfWriteFailed(const std::error_code& error)
{
    if (!error) {
        m_writeFailing = false;
        return;
    }
    if (m_writeFailing)
        return;
    m_writeFailing = true;
    if (!WaitForMainWindow(*this))
        return;
    Post<msg::SaveFailed>(g_pMainWnd, std::make_unique<StringPayload>(
                                          "Cannot save " + m_file.Path() + ": " + error.message()
                                          + ".\nNothing archived is lost while the program runs: it tries "
                                            "again with the next links and when it ends."));
}

// Stored as received, duplicates included: the archive is a history.
void CArchiveThread::OnArchiveLinks(std::unique_ptr<CLinkArray> received)
{
    for (const LinkItem& link : *received)
        m_archive.links.Add(link);
    // A failure leaves the file valid; the next batch or the end step tries
    // again.
    TellIfWriteFailed(m_file.Update(m_archive, m_write));
}

void CArchiveThread::OnGetArchive()
{
    if (!WaitForMainWindow(*this))
        return;
    Post<msg::ShowArchive>(g_pMainWnd, std::make_unique<CLinkArray>(m_archive.links));
}

// The oldest link with that headline wins; a failure to open is told in
// the window.
void CArchiveThread::OnOpenArchived(std::unique_ptr<StringPayload> headline)
{
    for (const LinkItem& link : m_archive.links) {
        if (link.headline == headline->text) {
            ShellOpen(link.url, [url = link.url](const OpenOutcome& outcome) {
                if (!outcome.opened)
                    Post<msg::OpenFailed>(g_pMainWnd,
                                          std::make_unique<StringPayload>(OpenFailureText(url, outcome.reason)));
            });
            return;
        }
    }
}
