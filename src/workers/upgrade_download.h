#pragma once

#include "framework/http_get.h"
#include "framework/private_file.h"
#include "framework/window_registry.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CWinThread;

inline constexpr char kInstallerFileName[] = "TidewickReporterUpgrade.exe";
// Each download goes into a new private directory of this name and six
// characters more, inside the download directory.
inline constexpr char kInstallerDirectoryPrefix[] = "TidewickReporterUpgrade-";
inline constexpr char kUpgradeAgentName[] = "Zarnet";
// Above this an installer is refused and its file deleted.
inline constexpr std::size_t kMaxInstallerSize = std::size_t{512} * 1024 * 1024;

// The longest the request for the installer's signature may take as a
// whole; the installer itself has only the stall limit.
inline constexpr std::chrono::seconds kSignatureDeadline{20};

// What one upgrade needs to know, copied on the worker's thread.
struct UpgradeSource {
    std::string downloadUrl;
    std::string latestVersion;
    // With its trailing '/'; the installer is saved in a directory of its
    // own there, the download directory made when missing.
    std::string downloadDir;
    // The base64 line of the minisign public key; empty accepts no installer.
    std::string publicKey;
    // The connect and stall limits of both requests.
    HttpTimeouts timeouts{};
    std::chrono::milliseconds signatureDeadline = kSignatureDeadline;
    std::size_t maxInstallerSize = kMaxInstallerSize;
};

// One run of the upgrade on the background worker: downloads the installer
// into a new private directory in the download directory, checks its
// minisign signature (fetched from the download address + ".minisig"),
// starts it with "/SILENT" through the descriptor it was checked through,
// so the bytes that run are the bytes that were checked, and closes
// the upgrade dialog and then the main window. Every step is sent to the
// dialog as a status text; a failure is sent with the final mark and leaves
// the program running. The worker's quit request ends the download and
// every pause at once.
class CUpgradeDownload {
public:
    CUpgradeDownload(CWinThread& worker, HWND dialog, UpgradeSource source);

    void Run();

private:
    enum class Downloaded { Complete, OtherStatus, Failed };

    Downloaded Download(long& status);
    bool Receive(long status, std::string_view bytes);
    bool CreateInstallerFile();
    // One "Downloading Upgrade %d KB" for each 1024-byte read that the bytes
    // from `before` to `after` complete (or, at the end, begin).
    void ReportReads(std::int64_t before, std::int64_t after, bool atEnd) const;
    // A GET with the upgrade's agent, connect and stall limits and quit
    // check.
    HttpGetRequest Request(std::string url, std::size_t maxBody) const;
    bool SignatureIsValid() const;
    void Launch();
    void SendStatus(const std::string& text, bool final = false) const;
    void Fail() const;

    CWinThread& m_worker;
    HWND m_dialog;
    UpgradeSource m_source;
    std::optional<PrivateFile> m_file;
    std::int64_t m_received = 0;
};
