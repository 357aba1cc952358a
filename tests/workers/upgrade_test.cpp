/*
 * Runs a real background worker through whole upgrades, against a local HTTP server that plays the
 * maker's site and two recording windows that play the dialog and the main window. A test
 * publishes a signed installer, starts the worker, waits for its offer and accepts it. It then
 * compares the status texts, the files left on disk and the record the installer script writes
 * when it runs. The worker has its own thread and its messages are handled on the test thread, so
 * waits process events instead of sleeping. The first test is apart from this and checks only the
 * arithmetic of the progress figures.
 */
#include "common/app_options.h"
#include "common/globals.h"
#include "common/messages.h"
#include "framework/http_get.h"
#include "framework/main_window_ref.h"
#include "framework/post.h"
#include "framework/thread_handle.h"
#include "framework/window_registry.h"
#include "support/local_http_server.h"
#include "support/minisign_tool.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"
#include "workers/background_thread.h"
#include "workers/upgrade_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

using Texts = std::vector<std::string>;

TEST(ReadProgressKilobytesTest, CountsTheReadsOfAKilobyteEach)
{
    using KB = std::vector<std::int32_t>;
    // Reads are counted from the start of the body in steps of 1024 bytes, and each one reports
    // the whole kilobytes reached so far. 1500 bytes make a full read (1) and a short one of 476
    // bytes that still totals 1. 2048 bytes end exactly on a full read, so the end adds nothing,
    // while 1023 bytes are one short read worth 0.
    EXPECT_EQ(ReadProgressKilobytes(0, 1500, true), (KB{1, 1}));
    EXPECT_EQ(ReadProgressKilobytes(0, 3000, true), (KB{1, 2, 2}));
    EXPECT_EQ(ReadProgressKilobytes(0, 0, true), KB{});
    EXPECT_EQ(ReadProgressKilobytes(0, 2048, true), (KB{1, 2}));
    EXPECT_EQ(ReadProgressKilobytes(0, 1023, true), KB{0});

    // However the body is cut into pieces, the reads come out the same.
    for (const std::vector<std::int64_t>& pieces :
         {std::vector<std::int64_t>{1, 1022, 1, 1, 1000, 975}, {1024, 1024, 952}, {3000}, {500, 0, 2500}}) {
        KB reads;
        std::int64_t total = 0;
        for (const std::int64_t piece : pieces) {
            // The arguments are the totals before and after this piece, and without the end flag a
            // figure comes only when a multiple of 1024 is reached. In the first list the totals
            // run 1, 1023, 1024, 1025, 2025, 3000, so the third piece yields 1 and the sixth
            // yields 2.
            const KB more = ReadProgressKilobytes(total, total + piece, false);
            reads.insert(reads.end(), more.begin(), more.end());
            total += piece;
        }
        // The end comes as a call with no new bytes. The 952 bytes past 2048 are still an
        // unreported short read, which gives the second 2.
        const KB last = ReadProgressKilobytes(total, total, true);
        reads.insert(reads.end(), last.begin(), last.end());
        EXPECT_EQ(reads, (KB{1, 2, 2})) << pieces.size() << " pieces";
    }
}

// Stands in for the upgrade dialog (or the main window): answers every
// status it is sent and keeps it, a final one marked as such.
class RecordingWindow : public MessageReceiver {
public:
    void WindowProc(Message message) override
    {
        if (message.id == WM_UPGRADE_STATUS) {
            const auto text = message.Take<StringPayload>();
            // A status without a payload is kept as a marker, so the comparison of texts fails
            // visibly instead of a null pointer being followed.
            received.push_back((text ? text->text : "<no text>") + (message.lParam == 1 ? " (final)" : ""));
            if (onStatus)
                onStatus(received.back());
        } else if (message.id == WM_UPGRADE_DONE) {
            received.push_back("<done>");
        } else if (message.id == WM_UPGRADE_AVAILABLE) {
            received.push_back("<offer>");
        }
    }

    // Looks at the newest entry only, so it is false for an empty list and holds from a final
    // status or the close message until something else arrives.
    bool Ended() const
    {
        return !received.empty() && (received.back() == "<done>" || received.back().ends_with("(final)"));
    }

    Texts received;
    // Runs on each status as it arrives, while the upgrade waits.
    std::function<void(const std::string&)> onStatus;
};

// Records its arguments in `record`; padded to `size` bytes.
std::string RecordingInstaller(std::size_t size, const std::string& record)
{
    // The script writes its argument count and arguments, so a run with the single argument
    // /SILENT leaves "1 /SILENT". The padding follows "exit 0" and begins with '#', so the shell
    // never acts on it. The size must be at least the length of the script, since resize would
    // otherwise cut commands off.
    std::string script = "#!/bin/sh\necho \"$#\" \"$@\" > '" + record + "'\nexit 0\n";
    script.resize(size, '#');
    return script;
}

// The files of the maker's site, replaced by each test; served with 404
// where there is none.
class MakerSite {
public:
    void Put(const std::string& path, const std::string& contents)
    {
        // The server answers requests on threads of its own while the test thread replaces files,
        // so every access to the map takes this lock.
        std::lock_guard lock(m_mutex);
        m_files[path] = contents;
    }

    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_files.clear();
    }

    // The server tries its patterns in the order they are registered. The catch-all at the end
    // must stay last, or it would answer the special paths with 404.
    void Routes(httplib::Server& server)
    {
        server.Get("/cut", [](const httplib::Request&, httplib::Response& response) {
            // 3000 bytes of a promised 8192, then the connection breaks.
            response.set_content_provider(8192, "application/octet-stream",
                                          [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                              const std::string part(3000, 'x');
                                              sink.write(part.data(), part.size());
                                              return false;
                                          });
        });
        // This body never ends: the provider does not call done, so it keeps sending until a write
        // fails because the client has gone.
        server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [](std::size_t, httplib::DataSink& sink) {
                                                      std::this_thread::sleep_for(100ms);
                                                      const std::string piece(1024, 'x');
                                                      return sink.write(piece.data(), piece.size());
                                                  });
        });
        // "/slow-installer/..." or "/slow-signature/...": the installer and
        // its signature, the one named sent in steady small pieces, a
        // kilobyte of installer or 16 bytes of signature each 100 ms.
        server.Get(R"(/slow-(installer|signature)(/installer(\.minisig)?))",
                   [this](const httplib::Request& request, httplib::Response& response) {
                       std::string contents;
                       {
                           std::lock_guard lock(m_mutex);
                           // Group 2 is the path under which the file was published, with the slow
                           // prefix removed. The contents are copied because the provider below
                           // runs after this handler has returned and released the lock.
                           contents = m_files[request.matches[2].str()];
                       }
                       const bool signature = request.matches[3].matched;
                       // Only the file named in the prefix is slowed; the other is sent at once.
                       // For "/slow-signature/installer" the prefix says signature but the file is
                       // the installer, so the two sides differ and it goes out whole. With
                       // ".minisig" added both sides are true and the slow path follows.
                       if ((request.matches[1] == "signature") != signature)
                           return response.set_content(contents, "application/octet-stream");
                       const std::size_t piece = signature ? 16 : 1024;
                       response.set_chunked_content_provider(
                           "application/octet-stream", [contents, piece](std::size_t offset, httplib::DataSink& sink) {
                               // The provider is called again with the offset already sent.
                               // Reaching the end must be signalled with done, since a chunked
                               // response has no length to tell the client that it is complete;
                               // this also ends an empty file at once.
                               if (offset >= contents.size()) {
                                   sink.done();
                                   return true;
                               }
                               std::this_thread::sleep_for(100ms);
                               return sink.write(contents.data() + offset, std::min(piece, contents.size() - offset));
                           });
                   });
        // The captured rest of the path is carried over, so "/moved" leads to "/installer" and
        // "/moved.minisig" to "/installer.minisig".
        server.Get("/moved(.*)", [](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect("/installer" + request.matches[1].str());
        });
        server.Get("/to-ftp", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("ftp://127.0.0.1/installer");
        });
        server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(m_mutex);
            const auto file = m_files.find(request.path);
            if (file == m_files.end()) {
                response.status = 404;
                response.set_content("<html>Not Found</html>", "text/html");
                return;
            }
            response.set_content(file->second, "application/octet-stream");
        });
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_files;
};

class UpgradeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InitHttpClient(); }

    void SetUp() override
    {
        AppOptions.SetDefaults();
        g_fileLocations = PortableLocations(m_programDir.path());
        g_pMainWnd.Reset();
        // The worker offers the upgrade to the main window, so the recording one has to be
        // registered before any worker starts.
        g_pMainWnd.Set(m_mainEndpoint.Handle());
    }

    void TearDown() override
    {
        // As at shutdown: the windows go before the worker is stopped, so a
        // send still under way fails instead of waiting for this thread.
        m_dialogEndpoint.Close();
        m_mainEndpoint.Close();
        // The worker has to be gone before the globals below are reset, because it uses the
        // download directory they hold.
        m_worker.Release();
        g_pMainWnd.Reset();
        g_fileLocations = {};
        AppOptions.SetDefaults();
    }

    // The maker's key signs `contents` as the installer with `comment`.
    void PublishInstaller(const std::string& contents, const std::string& comment = "TidewickReporter 1.1",
                          const MinisignKeyPair* key = nullptr)
    {
        // Signing works on a file and leaves the signature beside it with ".minisig" added, so the
        // contents go to disk first and both are then copied to the site. The default comment
        // names version 1.1, the one StartWorker announces; an upgrade is refused when they
        // disagree.
        m_siteFiles.Write("installer", contents);
        (key ? *key : m_maker).Sign(m_siteFiles.File("installer"), comment);
        m_site.Put("/installer", contents);
        m_site.Put("/installer.minisig", m_siteFiles.Read("installer.minisig"));
    }

    // Starts the background worker, which finds version 1.1 at
    // `downloadUrl` and offers it; then answers the offer with Yes and
    // returns the status texts the dialog got.
    Texts Upgrade(const std::string& downloadUrl)
    {
        // StartWorker is a separate void function because the ASSERT macros return without a
        // value; this one returns the texts and so uses EXPECT.
        StartWorker(downloadUrl);
        EXPECT_TRUE(ProcessEventsUntil([&] { return m_dialog.Ended(); }, 30s));
        return m_dialog.received;
    }

    void StartWorker(const std::string& downloadUrl)
    {
        // The version and the download address sit in HTML comments of the page, where the worker
        // looks for them.
        m_site.Put("/maker", "<!--\nTW_Latest_Version 1.1\n-->\n<!--\nTW_Download_URL " + downloadUrl + "\n-->\n");
        // Deadlines, key and size cap are handed over here, so a test that changes them must do so
        // before this call.
        m_worker = AfxBeginThread<CBackgroundThread>(BackgroundSources{
            .frontPageUrl = m_server.Url("/front"),
            .versionPageUrl = m_server.Url("/maker"),
            .linkReceiver = [] { return nullptr; },
            .deadlines = m_deadlines,
            .updatePublicKey = m_publicKey,
            .maxInstallerSize = m_maxInstallerSize,
        });
        ASSERT_TRUE(ProcessEventsUntil([&] { return !m_main.received.empty(); }));
        // Exactly one offer may have come. A test that starts several workers therefore has to
        // clear the recorded messages of the main window before each.
        ASSERT_EQ(m_main.received, Texts{"<offer>"});
        Post<msg::StartUpgrade>(*m_worker.get(), m_dialogEndpoint.Handle());
    }

    // The installer goes into a directory of its own where the program
    // keeps its download; "" when there is none.
    static std::string InstallerFile()
    {
        std::error_code error;
        // With the error code a missing download directory gives an empty range instead of an
        // exception, and the result is then "". Only the directory's name is matched, so a path
        // comes back even when the file inside is missing; tests check the file separately.
        for (const auto& entry : std::filesystem::directory_iterator(g_fileLocations.downloadDir, error)) {
            if (entry.path().filename().string().starts_with(kInstallerDirectoryPrefix))
                return (entry.path() / kInstallerFileName).string();
        }
        return {};
    }

    std::string RecordingInstaller(std::size_t size) const { return ::RecordingInstaller(size, RanRecord()); }
    // The record lives outside the program's directory, so a run does not disturb the checks on
    // which files the upgrade left there.
    std::string RanRecord() const { return m_ranDir.File("installer-ran"); }

    // The launch does not wait for the installer, so give it a moment.
    bool InstallerRan(std::chrono::milliseconds moment = 5s)
    {
        // A test that expects no run passes a short moment, because the whole of it is spent
        // waiting before the answer is false.
        return ProcessEventsUntil([&] { return std::filesystem::exists(RanRecord()); }, moment);
    }

    TempDir m_programDir;
    TempDir m_siteFiles;
    TempDir m_ranDir;
    // The order of these members matters: the key pair is made inside the directory above it, the
    // public key is read from the pair, and the server's routes use the site declared before it.
    // Destruction runs in reverse, so the worker goes first, while the windows and the server
    // still exist.
    MinisignKeyPair m_maker{m_siteFiles.path(), "maker"};
    // What the program is built with.
    std::string m_publicKey = m_maker.PublicKey();
    std::size_t m_maxInstallerSize = kMaxInstallerSize;
    RequestDeadlines m_deadlines{};
    MakerSite m_site;
    LocalHttpServer m_server{[this](httplib::Server& server) { m_site.Routes(server); }};
    RecordingWindow m_dialog;
    RecordingWindow m_main;
    WindowEndpoint m_dialogEndpoint{m_dialog};
    WindowEndpoint m_mainEndpoint{m_main};
    ThreadHandle<CBackgroundThread> m_worker;
};

TEST_F(UpgradeTest, DownloadsVerifiesStartsTheInstallerAndClosesBothWindows)
{
    PublishInstaller(RecordingInstaller(3000));
    // Written as the version page may give it: without a scheme, through a
    // redirect.
    const std::string downloadUrl = m_server.Url("/moved").substr(std::string("http://").size());

    // The 3000 bytes arrive as reads ending at 1024, 2048 and 3000 bytes, which is why 2 KB is
    // reported twice.
    EXPECT_EQ(Upgrade(downloadUrl), (Texts{
                                         "Connecting...",
                                         "Downloading Upgrade...",
                                         "Downloading Upgrade 1 KB",
                                         "Downloading Upgrade 2 KB",
                                         "Downloading Upgrade 2 KB",
                                         "DownloadComplete!",
                                         "Starting Installation...",
                                         "Shutting Down...",
                                         "<done>",
                                     }));
    // The main window is told to close after the dialog, so its message may still be on the way
    // when Upgrade returns. The two entries are the offer and the close.
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_main.received.size() == 2; }));
    EXPECT_EQ(m_main.received.back(), "<done>");

    ASSERT_TRUE(InstallerRan());
    EXPECT_EQ(m_ranDir.Read("installer-ran"), "1 /SILENT\n");
    const std::filesystem::path installer = InstallerFile();
    ASSERT_FALSE(installer.empty());
    // The private directory of the installer is the only thing left in the program's directory,
    // with no signature or temporary file beside it.
    EXPECT_EQ(m_programDir.FileNames(), std::vector<std::string>{installer.parent_path().filename().string()});
    EXPECT_EQ(std::filesystem::status(installer.parent_path()).permissions(), std::filesystem::perms::owner_all);
    EXPECT_EQ(std::filesystem::status(installer).permissions(), std::filesystem::perms::owner_all);
    std::ifstream in(installer, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), RecordingInstaller(3000));

    bool installerAsked = false;
    for (const SeenRequest& request : m_server.Requests()) {
        // Only the first request for the installer is checked, not the redirected one or the one
        // for the signature.
        if (request.path != "/moved")
            continue;
        installerAsked = true;
        const auto agent = request.headers.find("User-Agent");
        const auto accept = request.headers.find("Accept");
        ASSERT_NE(agent, request.headers.end());
        ASSERT_NE(accept, request.headers.end());
        EXPECT_EQ(agent->second, "Zarnet");
        EXPECT_EQ(accept->second, "application/*");
        // A lookup shows one Accept header even if a second was sent, so the count is checked too.
        EXPECT_EQ(request.headers.count("Accept"), 1u);
    }
    // Without this the loop would pass when no request matched.
    EXPECT_TRUE(installerAsked);
}

// Installed where the user may not write, the program keeps its download in
// the user's cache directory, made private where missing; nothing goes
// beside the executable.
TEST_F(UpgradeTest, AnInstalledProgramDownloadsIntoTheUsersCacheDirectory)
{
    const TempDir home;
    // Neither ".cache" nor the directory in it exists yet, so the upgrade has to create both, and
    // the permissions of both are checked below.
    g_fileLocations.downloadDir = home.File(".cache/TidewickReporter/");
    PublishInstaller(RecordingInstaller(1500));

    const Texts texts = Upgrade(m_server.Url("/installer"));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "<done>");
    ASSERT_TRUE(InstallerRan());
    EXPECT_TRUE(InstallerFile().starts_with(home.File(".cache/TidewickReporter/"))) << InstallerFile();
    for (const char* made : {".cache", ".cache/TidewickReporter"})
        EXPECT_EQ(std::filesystem::status(home.File(made)).permissions(), std::filesystem::perms::owner_all) << made;
    EXPECT_EQ(m_programDir.FileNames(), std::vector<std::string>{});
}

TEST_F(UpgradeTest, FailuresBeforeTheFirstByteLeaveNoFile)
{
    PublishInstaller(RecordingInstaller(1500));
    const DeadPort refusing(DeadPort::Kind::Refusing);
    const struct {
        std::string url;
        std::string downloadDir;
        std::string last;
    } cases[] = {
        {m_server.Url("/missing"), m_programDir.path(), "Download Failed : 404 (final)"},
        {m_server.Url("/to-ftp"), m_programDir.path(), "The Upgrade Failed. (final)"},
        {"file://" + m_siteFiles.File("installer"), m_programDir.path(), "The Upgrade Failed. (final)"},
        {refusing.Url("/installer"), m_programDir.path(), "The Upgrade Failed. (final)"},
        // The installer's directory cannot be made: a file has its name.
        {m_server.Url("/installer"), m_siteFiles.File("installer/"), "The Upgrade Failed. (final)"},
    };
    // The worker is released at the end of each round, so that the next one changes the download
    // directory and clears the messages with no earlier worker still running.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " into " + c.downloadDir);
        g_fileLocations.downloadDir = c.downloadDir;
        m_dialog.received.clear();
        m_main.received.clear();
        // "Downloading Upgrade..." is absent in every case, which shows that the failure came
        // before any of the body was accepted. Only an HTTP error status is named to the user; the
        // other causes share one text.
        EXPECT_EQ(Upgrade(c.url), (Texts{"Connecting...", c.last}));
        EXPECT_EQ(m_programDir.FileNames(), std::vector<std::string>{});
        m_worker.Release();
    }
}

TEST_F(UpgradeTest, ABrokenTransferKeepsThePartialFileNeverExecutable)
{
    const Texts texts = Upgrade(m_server.Url("/cut"));
    // Only the second and the last text are fixed here. How many progress figures come between
    // them is left open.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1], "Downloading Upgrade...");
    EXPECT_EQ(texts.back(), "The Upgrade Failed. (final)");
    ASSERT_TRUE(std::filesystem::exists(InstallerFile()));
    EXPECT_EQ(std::filesystem::file_size(InstallerFile()), 3000u);
    const auto executable = std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec
        | std::filesystem::perms::others_exec;
    // All three execute bits are tested, since any one of them would let someone start the
    // unchecked file.
    EXPECT_EQ(std::filesystem::status(InstallerFile()).permissions() & executable, std::filesystem::perms::none);
}

TEST_F(UpgradeTest, ASignedEmptyInstallerCannotBeLaunched)
{
    PublishInstaller("");
    // No kilobyte figure appears because an empty body has no reads. The signature is valid, so
    // the upgrade gets as far as the launch, which fails because the system cannot execute a file
    // with no content.
    EXPECT_EQ(Upgrade(m_server.Url("/installer")), (Texts{
                                                      "Connecting...",
                                                      "Downloading Upgrade...",
                                                      "DownloadComplete!",
                                                      "Starting Installation...",
                                                      "Unable to Launch the Installer. (final)",
                                                  }));
    EXPECT_TRUE(std::filesystem::exists(InstallerFile()));
    EXPECT_EQ(m_main.received, Texts{"<offer>"}) << "the program keeps running";
}

TEST_F(UpgradeTest, AnInstallerWithoutTheMakersSignatureForThisVersionIsDeletedUnrun)
{
    const std::string installer = RecordingInstaller(1500);
    TempDir strangerDir;
    const MinisignKeyPair stranger(strangerDir.path(), "stranger");
    // Each case departs from a good upgrade in one respect, so a refusal can be traced to that
    // respect alone.
    const struct {
        const char* name;
        std::function<void()> publish;
        std::string publicKey;
        std::size_t maxInstallerSize;
    } cases[] = {
        {"no signature", [&] { m_site.Put("/installer", installer); }, m_maker.PublicKey(), kMaxInstallerSize},
        {"a bad signature",
         [&] {
             PublishInstaller(installer);
             // The signature published a line earlier stays in place, but the installer is
             // replaced by a longer one that it does not cover.
             m_site.Put("/installer", installer + "\necho tampered\n");
         },
         m_maker.PublicKey(), kMaxInstallerSize},
        {"another key's", [&] { PublishInstaller(installer, "TidewickReporter 1.1", &stranger); },
         m_maker.PublicKey(), kMaxInstallerSize},
        {"a signature for another version", [&] { PublishInstaller(installer, "TidewickReporter 1.0"); },
         m_maker.PublicKey(), kMaxInstallerSize},
        {"no key built in", [&] { PublishInstaller(installer); }, "", kMaxInstallerSize},
        {"over the size cap", [&] { PublishInstaller(installer); }, m_maker.PublicKey(), 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Files of the previous case must go, or a signature left over from it could be served to
        // a case that publishes none.
        m_site.Clear();
        c.publish();
        m_publicKey = c.publicKey;
        m_maxInstallerSize = c.maxInstallerSize;
        m_dialog.received.clear();
        m_main.received.clear();
        const Texts texts = Upgrade(m_server.Url("/installer"));
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), "The Upgrade Failed. (final)");
        // An empty result means that no installer directory was found, so this covers the
        // directory as well as the file.
        EXPECT_EQ(InstallerFile(), "") << "the unverified file and its directory are gone";
        EXPECT_FALSE(InstallerRan(300ms));
        m_worker.Release();
    }
}

// The signature has a deadline; the installer, whose progress shows, only
// the stall limit.
TEST_F(UpgradeTest, OnlyTheSignatureMustArriveByItsDeadline)
{
    // Only this deadline is shortened, and the slow transfers take twice as long. The 20 KB
    // installer goes out in 20 pieces 100 ms apart, so it would also fail if the deadline applied
    // to it.
    m_deadlines.signature = 1s;
    // About 2 s for either.
    PublishInstaller(RecordingInstaller(20 * 1024));
    const struct {
        const char* slow;
        const char* lastText;
        bool ran;
    } cases[] = {
        {"/slow-signature", "The Upgrade Failed. (final)", false},
        // Last: the window's close comes after the dialog's.
        {"/slow-installer", "<done>", true},
    };
    // The order of the cases also matters for the record of the run: it is not removed between
    // rounds, so a successful case placed first would make the failing one look as if its
    // installer had run.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slow);
        m_dialog.received.clear();
        m_main.received.clear();
        const Texts texts = Upgrade(m_server.Url(c.slow) + "/installer");
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.back(), c.lastText);
        EXPECT_EQ(InstallerRan(c.ran ? 5s : 300ms), c.ran);
        m_worker.Release();
    }
}

// Between the check and the start the upgrade pauses; a file put at the
// installer's path meanwhile is not what runs.
TEST_F(UpgradeTest, TheInstallerThatRunsIsTheOneThatWasChecked)
{
    PublishInstaller(RecordingInstaller(1500));
    const std::string swapped = "#!/bin/sh\necho swapped > '" + RanRecord() + "'\n";
    // The callback runs on the test thread while the worker waits for its status to be handled, so
    // the swap is finished before the upgrade goes on to the launch.
    m_dialog.onStatus = [&](const std::string& text) {
        if (text != "DownloadComplete!")
            return;
        const std::string path = InstallerFile();
        m_siteFiles.Write("swapped", swapped);
        std::filesystem::permissions(m_siteFiles.File("swapped"), std::filesystem::perms::owner_all);
        // The replacement is written and made executable elsewhere and then renamed over the
        // installer in one step. It is therefore complete and runnable at that path, and a launch
        // by path would run it and record "swapped".
        std::filesystem::rename(m_siteFiles.File("swapped"), path);
    };

    const Texts texts = Upgrade(m_server.Url("/installer"));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "<done>");
    ASSERT_TRUE(InstallerRan());
    // The arguments in the record come from the checked script; the swapped one would have written
    // its own word instead.
    EXPECT_EQ(m_ranDir.Read("installer-ran"), "1 /SILENT\n");
    std::ifstream in(InstallerFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), swapped) << "the swap took place";
}

TEST_F(UpgradeTest, AQuitRequestEndsASlowDownloadPromptly)
{
    StartWorker(m_server.Url("/slow"));
    // Waiting for the second kilobyte makes sure that the quit request arrives in the middle of
    // the transfer, with data already on disk.
    ASSERT_TRUE(ProcessEventsUntil(
        [&] { return !m_dialog.received.empty() && m_dialog.received.back() == "Downloading Upgrade 2 KB"; }));

    // A signal closes the windows, then shutdown stops the worker.
    m_dialogEndpoint.Close();
    m_mainEndpoint.Close();
    const auto start = std::chrono::steady_clock::now();
    // This thread handles no events while it waits here, so the windows have to be closed first,
    // or a status being sent could hold up both threads. The body never ends by itself, so
    // returning within the limit shows that the transfer was broken off.
    m_worker.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);

    ASSERT_TRUE(std::filesystem::exists(InstallerFile()));
    // More than the reported 2 KB may have been written before the stop took effect, so this is a
    // lower bound.
    EXPECT_GE(std::filesystem::file_size(InstallerFile()), 2048u);
    EXPECT_EQ(std::filesystem::status(InstallerFile()).permissions() & std::filesystem::perms::owner_exec,
              std::filesystem::perms::none);
}

}  // namespace
