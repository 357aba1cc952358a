#include "workers/archive_thread.h"

#include "common/messages.h"
#include "common/open_failure.h"
#include "common/unreadable_file.h"
#include "framework/main_window_ref.h"
#include "framework/shell_open.h"
#include "string_table.h"

#include <memory>
#include <utility>

CArchiveThread::CArchiveThread(std::string directory) : m_file(directory + LoadString(IDS_ARCHIVE_FILE))
{
    m_messages.On(WM_LINK_SET, &CArchiveThread::OnArchiveLinks);
    m_messages.On(WM_GET_ARCHIVE, &CArchiveThread::OnGetArchive);
    m_messages.On(WM_OPEN_ARCHIVED, &CArchiveThread::OnOpenArchived);
}

bool CArchiveThread::InitInstance()
{
    LoadArchive();
    return true;
}

int CArchiveThread::ExitInstance()
{
    SaveArchive();
    return 0;
}

void CArchiveThread::LoadArchive()
{
    const ArchiveLoad loaded = m_file.Load(m_archive);
    if (loaded.outcome != ArchiveLoad::Outcome::Unreadable || !WaitForMainWindow(*this))
        return;
    g_pMainWnd.Post(Message(WM_FILE_UNREADABLE,
                            std::make_unique<StringPayload>(UnreadableFileText(m_file.Path(), loaded.error))));
}

void CArchiveThread::SaveArchive()
{
    // Nobody is left to tell of a failure; the previous file stays whole.
    static_cast<void>(m_file.Save(m_archive));
}

// Stored as received, duplicates included: the archive is a history.
void CArchiveThread::OnArchiveLinks(Message message)
{
    const auto received = message.Take<CLinkArray>();
    if (!received)
        return;
    for (const LinkItem& link : *received)
        m_archive.links.Add(link);
    // A failure leaves the file valid; the next batch or the end step tries
    // again.
    static_cast<void>(m_file.Update(m_archive));
}

void CArchiveThread::OnGetArchive(Message)
{
    if (!WaitForMainWindow(*this))
        return;
    g_pMainWnd.Post(Message(WM_SHOW_ARCHIVE, std::make_unique<CLinkArray>(m_archive.links)));
}

// The oldest link with that headline wins; a failure to open is told in
// the window.
void CArchiveThread::OnOpenArchived(Message message)
{
    const auto headline = message.Take<StringPayload>();
    if (!headline)
        return;
    for (const LinkItem& link : m_archive.links) {
        if (link.headline == headline->text) {
            ShellOpen(link.url, [url = link.url](const OpenOutcome& outcome) {
                if (!outcome.opened)
                    g_pMainWnd.Post(
                        Message(WM_OPEN_FAILED, std::make_unique<StringPayload>(OpenFailureText(url, outcome.reason))));
            });
            return;
        }
    }
}
