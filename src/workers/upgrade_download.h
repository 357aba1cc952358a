#pragma once

#include "framework/http_get.h"
#include "framework/sealed_file.h"
#include "framework/window_registry.h"
#include "workers/upgrade_progress.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CWinThread;

inline constexpr char kInstallerFileName[] = "TidewickReporterUpgrade.exe";
// Earlier versions saved each download in a new private directory of this
// name and six characters more, inside the download directory, with the
// installer file in it; what they left there goes at start.
inline constexpr char kInstallerDirectoryPrefix[] = "TidewickReporterUpgrade-";
inline constexpr char kUpgradeAgentName[] = "Zarnet";
// Above this an installer is refused.
inline constexpr std::size_t kMaxInstallerSize = std::size_t{512} * 1024 * 1024;

// The longest the request for the installer's signature may take as a
// whole; the installer itself has only the stall limit.
inline constexpr std::chrono::seconds kSignatureDeadline{20};

// What one upgrade needs to know, copied on the worker's thread.
struct UpgradeSource {
    std::string downloadUrl;
    std::string latestVersion;
    // The base64 line of the minisign public key; empty accepts no installer.
    std::string publicKey;
    // The connect and stall limits of both requests.
    HttpTimeouts timeouts{};
    std::chrono::milliseconds signatureDeadline = kSignatureDeadline;
    std::size_t maxInstallerSize = kMaxInstallerSize;
};

// One run of the upgrade on the background worker: downloads the installer
// into a file in memory (nothing of it ever reaches the disk), seals it,
// checks its minisign signature (fetched from the download address +
// ".minisig") in the sealed file, starts it with "/SILENT" from there, so
// the bytes that run are the bytes that were checked, and closes the
// upgrade dialog and then the main window. Every step is sent to the
// dialog as a status text, the download's progress posted at most ten
// times a second; a failure is sent with the final mark and leaves the
// program running. The dialog's end (its Cancel) and the worker's quit
// request end the download at once and the upgrade with it.
class CUpgradeDownload {
public:
    CUpgradeDownload(CWinThread& worker, HWND dialog, UpgradeSource source);

    void Run();

private:
    enum class Downloaded { Complete, OtherStatus, Failed };

    Downloaded Download(long& status);
    bool Receive(long status, std::string_view bytes);
    bool CreateInstallerFile();
    // "Downloading Upgrade %d KB" with the figure of the last 1024-byte read
    // so far (those the bytes from `before` to `after` complete or, at the
    // end, begin), when the pace allows; at the end the last one always.
    void ReportReads(std::int64_t before, std::int64_t after, bool atEnd);
    // A GET with the upgrade's agent, connect and stall limits and the
    // cancel check.
    HttpGetRequest Request(std::string url, std::size_t maxBody) const;
    // The dialog has gone, or the worker is asked to quit.
    bool Cancelled() const;
    // A pause that the dialog's end or a quit request cuts short; false then.
    bool Pause(std::chrono::milliseconds duration) const;
    bool SignatureIsValid() const;
    void Launch();
    // One of the texts marked in the context "UpgradeDownload", looked up.
    void SendStatus(const char* english, bool final = false) const;
    void SendText(const std::string& text, bool final = false) const;
    void Fail() const;

    CWinThread& m_worker;
    HWND m_dialog;
    UpgradeSource m_source;
    std::optional<SealedFile> m_file;
    std::int64_t m_received = 0;
    ProgressPace m_progressPace;
    // The figure of the last read, until a text has shown it.
    std::optional<std::int32_t> m_unshownRead;
};
