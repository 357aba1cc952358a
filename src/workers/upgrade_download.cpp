#include "workers/upgrade_download.h"

#include "common/messages.h"
#include "framework/main_window_ref.h"
#include "framework/post.h"
#include "framework/start_detached.h"
#include "framework/translations.h"
#include "framework/win_thread.h"
#include "net/installer_signature.h"
#include "workers/upgrade_progress.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr char kUpgradeFailed[] = QT_TRANSLATE_NOOP("UpgradeDownload", "The Upgrade Failed.");
constexpr char kSignatureSuffix[] = ".minisig";
constexpr char kTrustedCommentPrefix[] = "TidewickReporter ";
// A signature file is a few hundred bytes; its trusted comment one line.
constexpr std::size_t kMaxSignatureSize = 64 * 1024;
constexpr long kStatusOk = 200;
// Ten progress texts a second at most.
constexpr std::chrono::milliseconds kProgressInterval{100};

}  // namespace

CUpgradeDownload::CUpgradeDownload(CWinThread& worker, HWND dialog, UpgradeSource source)
    : m_worker(worker), m_dialog(dialog), m_source(std::move(source)), m_progressPace(kProgressInterval)
{
}

void CUpgradeDownload::Run()
{
    SendStatus(QT_TRANSLATE_NOOP("UpgradeDownload", "Connecting..."));
    if (!Pause(350ms))
        return Fail();

    long status = 0;
    switch (Download(status)) {
    case Downloaded::OtherStatus:
        return SendText(
            Filled(QCoreApplication::translate("UpgradeDownload", "Download Failed : %1"), {std::to_string(status)}),
            true);
    case Downloaded::Failed:
        return Fail();
    case Downloaded::Complete:
        break;
    }

    if (!SignatureIsValid())
        return Fail();

    SendStatus(QT_TRANSLATE_NOOP("UpgradeDownload", "DownloadComplete!"));
    if (!Pause(500ms))
        return Fail();
    SendStatus(QT_TRANSLATE_NOOP("UpgradeDownload", "Starting Installation..."));
    if (!Pause(500ms))
        return Fail();
    Launch();
}

CUpgradeDownload::Downloaded CUpgradeDownload::Download(long& status)
{
    HttpGetRequest request = Request(m_source.downloadUrl, m_source.maxInstallerSize);
    request.headers = {"Accept: application/*"};
    request.bodySink = [this](long bodyStatus, std::string_view bytes) { return Receive(bodyStatus, bytes); };
    const HttpGetResult result = HttpGet(request);
    status = result.status;

    // A redirect that could not be followed (to another scheme, too many,
    // to a server that does not answer) is a failed transfer, not an answer.
    const bool redirectUnfinished = status >= 300 && status <= 399 && result.outcome != HttpOutcome::Complete;
    if (status != 0 && status != kStatusOk && !redirectUnfinished)
        return Downloaded::OtherStatus;
    if (result.outcome != HttpOutcome::Complete || status != kStatusOk)
        return Downloaded::Failed;
    // An empty body gives the file without any read.
    if (!m_file && !CreateInstallerFile())
        return Downloaded::Failed;
    ReportReads(m_received, m_received, true);
    // Sealed before it is checked: what is checked is what runs.
    return m_file->Seal() ? Downloaded::Complete : Downloaded::Failed;
}

bool CUpgradeDownload::Receive(long status, std::string_view bytes)
{
    // Nothing of another answer is saved: the file is created only for 200.
    if (status != kStatusOk)
        return false;
    if (!m_file && !CreateInstallerFile())
        return false;
    if (!m_file->Write(bytes))
        return false;
    const std::int64_t before = m_received;
    m_received += static_cast<std::int64_t>(bytes.size());
    ReportReads(before, m_received, false);
    return true;
}

void CUpgradeDownload::ReportReads(std::int64_t before, std::int64_t after, bool atEnd)
{
    const std::vector<std::int32_t> reads = ReadProgressKilobytes(before, after, atEnd);
    if (!reads.empty())
        m_unshownRead = reads.back();
    if (!m_unshownRead || !(atEnd || m_progressPace.Due(std::chrono::steady_clock::now())))
        return;
    // Posted: the download never waits for the dialog, and a dialog that
    // has gone drops the text.
    Post<msg::UpgradeStatus>(m_dialog,
                             std::make_unique<StringPayload>(
                                 Filled(QCoreApplication::translate("UpgradeDownload", "Downloading Upgrade %1 KB"),
                                        {std::to_string(*m_unshownRead)})),
                             false);
    m_unshownRead.reset();
}

bool CUpgradeDownload::CreateInstallerFile()
{
    std::error_code error;
    m_file = SealedFile::Create(kInstallerFileName, error);
    if (!m_file)
        return false;
    SendStatus(QT_TRANSLATE_NOOP("UpgradeDownload", "Downloading Upgrade..."));
    return true;
}

bool CUpgradeDownload::SignatureIsValid() const
{
    HttpGetRequest request = Request(m_source.downloadUrl + kSignatureSuffix, kMaxSignatureSize);
    request.timeouts.deadline = m_source.signatureDeadline;
    const HttpGetResult signature = HttpGet(request);
    return signature.Succeeded()
           && VerifyFileSignature(m_file->Descriptor(), signature.body, m_source.publicKey,
                                  kTrustedCommentPrefix + m_source.latestVersion)
                  == SignatureCheck::Valid;
}

HttpGetRequest CUpgradeDownload::Request(std::string url, std::size_t maxBody) const
{
    HttpGetRequest request;
    request.url = std::move(url);
    request.agent = kUpgradeAgentName;
    request.timeouts = m_source.timeouts;
    request.maxBody = maxBody;
    request.aborted = [this] { return Cancelled(); };
    return request;
}

bool CUpgradeDownload::Cancelled() const
{
    return m_worker.QuitRequested() || !IsWindow(m_dialog);
}

bool CUpgradeDownload::Pause(std::chrono::milliseconds duration) const
{
    constexpr std::chrono::milliseconds kSlice = 50ms;
    for (std::chrono::milliseconds left = duration; left > 0ms; left -= kSlice) {
        if (Cancelled() || !m_worker.Pause(std::min(left, kSlice)))
            return false;
    }
    return !Cancelled();
}

void CUpgradeDownload::Launch()
{
    if (!StartDetached(m_file->Descriptor(), kInstallerFileName, {"/SILENT"}))
        return SendStatus(QT_TRANSLATE_NOOP("UpgradeDownload", "Unable to Launch the Installer."), true);

    // The installer runs; from here on the program only closes, so a quit
    // request merely shortens the pauses.
    SendStatus(QT_TRANSLATE_NOOP("UpgradeDownload", "Shutting Down..."));
    m_worker.Pause(250ms);
    Send<msg::UpgradeDone>(m_dialog);
    m_worker.Pause(100ms);
    Post<msg::UpgradeDone>(g_pMainWnd);
}

void CUpgradeDownload::SendStatus(const char* english, bool final) const
{
    SendText(QCoreApplication::translate("UpgradeDownload", english).toStdString(), final);
}

void CUpgradeDownload::SendText(const std::string& text, bool final) const
{
    // A dialog that is gone makes the send fail and the text go with it.
    Send<msg::UpgradeStatus>(m_dialog, std::make_unique<StringPayload>(text), final);
}

void CUpgradeDownload::Fail() const
{
    SendStatus(kUpgradeFailed, true);
}
