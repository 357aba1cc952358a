#include "workers/archive_thread.h"

#include "common/messages.h"
#include "common/unreadable_file.h"
#include "framework/message_box.h"
#include "framework/post.h"
#include "framework/shell_open.h"
#include "framework/translations.h"
#include "model/link_messages.h"
#include "model/open_failure.h"
#include "string_table.h"

#include <QCoreApplication>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// Looked up when told, in the language the program runs in.
constexpr char kArchiveKeptAnyway[] =
    QT_TRANSLATE_NOOP("ArchiveThread", "Nothing archived is lost while the program runs: it tries "
                                       "again with the next links and when it ends.");
constexpr char kCurrentKeptAnyway[] =
    QT_TRANSLATE_NOOP("ArchiveThread", "No headline is lost while the program runs: it tries again "
                                       "after the next change and when it ends.");

}  // namespace

CArchiveThread::CArchiveThread(const std::string& directory, WriteFunction write, CurrentLinksFile currentLinks)
    : m_file(directory + LoadString(IDS_ARCHIVE_FILE)), m_currentLinks(std::move(currentLinks)),
      m_write(std::move(write))
{
    m_messages.On<msg::ArchiveLinks>(&CArchiveThread::OnArchiveLinks);
    m_messages.On<msg::KeepCurrent>(&CArchiveThread::OnKeepCurrent);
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
        TellIfWriteFailed(m_archiveWrites, m_file.Path(), m_file.Update(m_archive, m_write), kArchiveKeptAnyway);
    for (const auto& [path, load] :
         {std::pair{m_file.Path(), loaded}, std::pair{m_currentLinks.Path(), m_currentLinks.Loaded()}}) {
        if (load.outcome == ArchiveLoad::Outcome::Unreadable)
            PostToMainWindow<msg::FileUnreadable>(
                *this, std::make_unique<StringPayload>(UnreadableFileText(path, load.error)));
    }
    // Told once here; the writes that fail until the target is back say
    // nothing more.
    if (m_file.TargetMissing()) {
        m_archiveWrites.CountAsTold();
        TellTargetMissing(m_file.Link(), m_file.Path(),
                          QT_TRANSLATE_NOOP("UnreadableFile",
                                            "%1 points to %2, which is not there; nothing is lost while the program "
                                            "runs, and the archive is written there once it is back"));
    }
    if (m_currentLinks.TargetMissing()) {
        m_currentWrites.CountAsTold();
        TellTargetMissing(m_currentLinks.Link(), m_currentLinks.Path(),
                          QT_TRANSLATE_NOOP("UnreadableFile",
                                            "%1 points to %2, which is not there; nothing is lost while the program "
                                            "runs, and the current list is written there once it is back"));
    }
}

void CArchiveThread::TellTargetMissing(const std::string& link, const std::string& target, const char* written)
{
    PostToMainWindow<msg::FileUnreadable>(*this,
                                          std::make_unique<StringPayload>(MissingTargetText(link, target, written)));
}

// The window has gone: the one place left to tell is standard error. The
// previous files stay whole; a current list is written only over an archive
// that holds every link it counts as archived.
int CArchiveThread::SaveArchive()
{
    int exitCode = 0;
    m_archive.KeepWhatTheFileHolds();
    // The archive file or the current links' file.
    const auto tell = [&exitCode](const auto& file, const std::error_code& error) {
        if (file.TargetMissing() && error == std::errc::no_such_file_or_directory)
            std::fputs(MissingTargetAtEndText(file.Link(), file.Path()).c_str(), stderr);
        else
            std::fprintf(stderr, "TidewickReporter: cannot save %s: %s\n", file.Path().c_str(),
                         error.message().c_str());
        exitCode = 1;
    };
    if (const std::error_code error = m_file.Save(m_archive, m_write)) {
        tell(m_file, error);
    } else if (m_file.HoldsAll(m_archive)) {
        if (const std::error_code currentError = m_currentLinks.WriteHeld(m_write))
            tell(m_currentLinks, currentError);
    }
    return exitCode;
}

void CArchiveThread::TellIfWriteFailed(FailureRun& writes, const std::string& path, const std::error_code& error,
                                       const char* consequence)
{
    writes.Take(bool(error), [&] {
        const std::string kept = QCoreApplication::translate("ArchiveThread", consequence).toStdString();
        PostToMainWindow<msg::SaveFailed>(
            *this, std::make_unique<StringPayload>(
                       Filled(QCoreApplication::translate("ArchiveThread", "Cannot save %1: %2.\n%3"),
                              {path, error.message(), kept})));
        // A window that has gone cannot be told later either.
        return true;
    });
}

// Stored as received, duplicates included: the archive is a history.
void CArchiveThread::OnArchiveLinks(std::unique_ptr<CLinkArray> received)
{
    for (const LinkItem& link : *received)
        m_archive.Add(link);
    m_archive.KeepWhatTheFileHolds();
    // A failure leaves the file valid; the next batch or the end step tries
    // again.
    TellIfWriteFailed(m_archiveWrites, m_file.Path(), m_file.Update(m_archive, m_write), kArchiveKeptAnyway);
    KeepCurrentIfArchiveWhole();
}

void CArchiveThread::OnKeepCurrent(std::unique_ptr<CLinkArray> current)
{
    m_currentLinks.Hold(std::move(*current));
    KeepCurrentIfArchiveWhole();
}

// An archive file that cannot take a batch holds back the list too: the
// older list on disk still has those links as current, so a restart hands
// them over again rather than losing them.
void CArchiveThread::KeepCurrentIfArchiveWhole()
{
    if (!m_currentLinks.Holds() || !m_file.HoldsAll(m_archive))
        return;
    TellIfWriteFailed(m_currentWrites, m_currentLinks.Path(), m_currentLinks.WriteHeld(m_write), kCurrentKeptAnyway);
}

void CArchiveThread::OnGetArchive()
{
    m_archive.KeepWhatTheFileHolds();
    PostToMainWindow<msg::ShowArchive>(*this, std::make_unique<ArchiveSnapshot>(m_archive.Snapshot()));
}

// The oldest link with that headline wins; a failure to open is told in
// the window.
void CArchiveThread::OnOpenArchived(std::unique_ptr<StringPayload> headline)
{
    const std::optional<std::string> address = m_archive.AddressOf(headline->text);
    if (!address)
        return;
    // The report comes on the main thread, perhaps after the window has gone.
    ShellOpen(*address, [url = *address](const OpenOutcome& outcome) {
        if (!outcome.opened && g_pMainWnd.IsSet())
            AfxMessageBox(OpenFailureText(url, outcome.reason));
    });
}
