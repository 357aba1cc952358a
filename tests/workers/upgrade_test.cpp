/*
 * Runs the program's upgrade from end to end against a local HTTP server and checks the status
 * texts the windows get, the requests sent, the files left behind and whether the installer ran. A
 * test publishes an installer and its signature, then starts a background worker, which reads the
 * version page and offers the upgrade to the main window. The fixture answers the offer, and the
 * worker reports to a recording window until a final text or the done message. Messages arrive
 * only while the test thread processes events, so waits go through ProcessEventsUntil. Two plain
 * tests cover the progress arithmetic and its pacing.
 */
#include "common/app_options.h"
#include "common/globals.h"
#include "common/messages.h"
#include "framework/http_get.h"
#include "framework/main_window_ref.h"
#include "framework/post.h"
#include "framework/thread_handle.h"
#include "framework/unique_fd.h"
#include "framework/window_registry.h"
#include "support/local_http_server.h"
#include "support/minisign_tool.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"
#include "workers/background_thread.h"
#include "workers/upgrade_progress.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>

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

// The arguments are the bytes had before, the bytes had now and whether the body has ended. The
// result holds one figure per read of 1024 bytes, namely the whole kilobytes reached by then. A
// shorter last read counts only once the body has ended.
TEST(ReadProgressKilobytesTest, CountsTheReadsOfAKilobyteEach)
{
    using KB = std::vector<std::int32_t>;
    EXPECT_EQ(ReadProgressKilobytes(0, 1500, true), (KB{1, 1}));
    // The reads end at 1024, 2048 and 3000 bytes, and 3000 / 1024 rounds down to 2, so the figure
    // 2 comes twice.
    EXPECT_EQ(ReadProgressKilobytes(0, 3000, true), (KB{1, 2, 2}));
    EXPECT_EQ(ReadProgressKilobytes(0, 0, true), KB{});
    // An exact multiple leaves no short read at the end, so no extra figure follows.
    EXPECT_EQ(ReadProgressKilobytes(0, 2048, true), (KB{1, 2}));
    // The single read is short of a kilobyte and still gives a figure, which is 0.
    EXPECT_EQ(ReadProgressKilobytes(0, 1023, true), KB{0});

    // However the body is cut into pieces, the reads come out the same.
    for (const std::vector<std::int64_t>& pieces :
         {std::vector<std::int64_t>{1, 1022, 1, 1, 1000, 975}, {1024, 1024, 952}, {3000}, {500, 0, 2500}}) {
        KB reads;
        std::int64_t total = 0;
        for (const std::int64_t piece : pieces) {
            // With the end flag false, a piece gives figures only for the 1024-byte marks it
            // reaches. The pieces 500, 0 and 2500 give nothing, nothing, then 1 and 2.
            const KB more = ReadProgressKilobytes(total, total + piece, false);
            reads.insert(reads.end(), more.begin(), more.end());
            total += piece;
        }
        // No new bytes here: the call only tells that the body ended, which releases the figure
        // for the short read from 2048 to 3000.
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
            // Take gives the payload to this handler; a status without one is recorded as "<no
            // text>" so that a comparison shows it instead of the test crashing.
            const auto text = message.Take<StringPayload>();
            // The text is stored before onStatus runs, so a callback may look at received.back()
            // and find the status it was called for. The offer and the done message do not run the
            // callback.
            received.push_back((text ? text->text : "<no text>") + (message.lParam == 1 ? " (final)" : ""));
            if (onStatus)
                onStatus(received.back());
        } else if (message.id == WM_UPGRADE_DONE) {
            received.push_back("<done>");
        } else if (message.id == WM_UPGRADE_AVAILABLE) {
            received.push_back("<offer>");
        }
    }

    bool Ended() const
    {
        // Looks only at the newest entry. A test that reuses a window must clear received before
        // the next upgrade, or the old ending would count as the new one.
        return !received.empty() && (received.back() == "<done>" || received.back().ends_with("(final)"));
    }

    Texts received;
    // Runs on each status as it arrives, while the upgrade waits.
    std::function<void(const std::string&)> onStatus;
};

// Records its arguments in `record`; padded to `size` bytes.
std::string RecordingInstaller(std::size_t size, const std::string& record)
{
    // The shell writes the number of arguments and then the arguments, so one argument /SILENT
    // gives "1 /SILENT". The path stands in single quotes and so must not contain one.
    std::string script = "#!/bin/sh\necho \"$#\" \"$@\" > '" + record + "'\nexit 0\n";
    // The padding follows the exit line and is one long shell comment, so it changes the size but
    // not what the script does. The size must be at least the script's length, since resize would
    // otherwise cut the script short.
    script.resize(size, '#');
    return script;
}

// The space at the end matters: it keeps the step text "Downloading Upgrade..." from being taken
// for a progress text.
constexpr char kProgressText[] = "Downloading Upgrade ";

bool IsProgress(const std::string& text)
{
    return text.starts_with(kProgressText) && text.ends_with(" KB");
}

// The texts without the download's progress, which comes as fast as the
// transfer's pieces allow.
Texts Steps(const Texts& texts)
{
    Texts steps;
    std::ranges::copy_if(texts, std::back_inserter(steps), [](const std::string& text) { return !IsProgress(text); });
    return steps;
}

// The figures the progress texts showed, in order.
std::vector<int> ProgressKilobytes(const Texts& texts)
{
    std::vector<int> kilobytes;
    for (const std::string& text : texts) {
        // The number starts right after the prefix and stoi stops at the space before "KB", so
        // "Downloading Upgrade 12 KB" gives 12.
        if (IsProgress(text))
            kilobytes.push_back(std::stoi(text.substr(std::string_view(kProgressText).size())));
    }
    return kilobytes;
}

// The files of the maker's site, replaced by each test; served with 404
// where there is none.
class MakerSite {
public:
    void Put(const std::string& path, const std::string& contents)
    {
        // The server's handlers read the map on threads of their own while the test changes it, so
        // access on both sides goes through this mutex.
        std::lock_guard lock(m_mutex);
        m_files[path] = contents;
    }

    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_files.clear();
    }

    void Routes(httplib::Server& server)
    {
        // Handlers are tried in the order they are added, so the pattern that matches every path
        // has to come last; ahead of these it would answer for them.
        server.Get("/cut", [](const httplib::Request&, httplib::Response& response) {
            // 3000 bytes of a promised 8192, then the connection breaks.
            response.set_content_provider(8192, "application/octet-stream",
                                          [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                              const std::string part(3000, 'x');
                                              sink.write(part.data(), part.size());
                                              // Returning false makes the server give up the
                                              // response, so the client sees the connection end
                                              // short of the announced length.
                                              return false;
                                          });
        });
        // Has no end of its own: a kilobyte goes out about every 100 ms until a write fails
        // because the client has gone. A test that uses it must stop the upgrade itself.
        server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream", [](std::size_t, httplib::DataSink& sink) {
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
                           // The contents are copied under the lock and then captured by value,
                           // because the provider below runs after this handler has returned and
                           // must neither hold the lock nor refer to its locals.
                           std::lock_guard lock(m_mutex);
                           contents = m_files[request.matches[2].str()];
                       }
                       const bool signature = request.matches[3].matched;
                       // True when the file asked for is not the one the path names as slow; that
                       // one goes out whole. For "/slow-signature/installer" the first group is
                       // "signature" but the third did not match, so the installer comes at once.
                       if ((request.matches[1] == "signature") != signature)
                           return response.set_content(contents, "application/octet-stream");
                       const std::size_t piece = signature ? 16 : 1024;
                       response.set_chunked_content_provider(
                           "application/octet-stream", [contents, piece](std::size_t offset, httplib::DataSink& sink) {
                               // The offset counts what has been sent so far. Once it reaches the
                               // size, done() closes the chunked body properly, which the client
                               // needs to take the transfer as complete.
                               if (offset >= contents.size()) {
                                   sink.done();
                                   return true;
                               }
                               std::this_thread::sleep_for(100ms);
                               return sink.write(contents.data() + offset, std::min(piece, contents.size() - offset));
                           });
                   });
        // The rest of the path is carried over, so "/moved" leads to "/installer" and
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
    // Runs once before the first test of this fixture, so the HTTP client is set up before a
    // worker makes a request.
    static void SetUpTestSuite() { InitHttpClient(); }

    void SetUp() override
    {
        // Options, file locations and the main window are globals shared by the tests of this
        // program. They are set here and put back in TearDown so that no test sees what another
        // one left.
        AppOptions.SetDefaults();
        g_fileLocations = PortableLocations(m_programDir.path());
        g_pMainWnd.Reset();
        g_pMainWnd.Set(m_mainEndpoint.Handle());
    }

    void TearDown() override
    {
        // As at shutdown: the windows go before the worker is stopped, so a
        // send still under way fails instead of waiting for this thread.
        m_dialogEndpoint.Close();
        m_mainEndpoint.Close();
        m_worker.Release();
        g_pMainWnd.Reset();
        g_fileLocations = {};
        AppOptions.SetDefaults();
    }

    // The maker's key signs `contents` as the installer with `comment`.
    void PublishInstaller(const std::string& contents, const std::string& comment = "TidewickReporter 1.1",
                          const MinisignKeyPair* key = nullptr)
    {
        // Signing works on a file and leaves the signature beside it as installer.minisig, so the
        // contents go to disk first and both are then put on the site. The comment names the
        // program and version the signature is for; a null key means the maker's.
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
        StartWorker(downloadUrl);
        // On a timeout the expectation fails but the texts so far are still returned, so the
        // caller's comparison shows how far the upgrade got.
        EXPECT_TRUE(ProcessEventsUntil([&] { return m_dialog.Ended(); }, 30s));
        return m_dialog.received;
    }

    // The offer is answered for `dialog`, the fixture's one by default.
    void StartWorker(const std::string& downloadUrl, HWND dialog = 0)
    {
        // The version page carries its two values inside HTML comments. The download address is
        // written as the caller gave it, so tests can leave out the scheme or use another one.
        m_site.Put("/maker", "<!--\nTW_Latest_Version 1.1\n-->\n<!--\nTW_Download_URL " + downloadUrl + "\n-->\n");
        // The settings are handed over here, so a test must change m_deadlines, m_publicKey or
        // m_maxInstallerSize before this call. Later changes would not be part of these sources.
        m_worker = AfxBeginThread<CBackgroundThread>(BackgroundSources{
            .frontPageUrl = m_server.Url("/front"),
            .versionPageUrl = m_server.Url("/maker"),
            .linkReceiver = [] { return nullptr; },
            .deadlines = m_deadlines,
            .updatePublicKey = m_publicKey,
            .maxInstallerSize = m_maxInstallerSize,
        });
        // Waits for the main window's first message, so m_main.received must be empty beforehand;
        // that is why tests with several rounds clear it. A leftover entry would end the wait at
        // once and fail the comparison below.
        ASSERT_TRUE(ProcessEventsUntil([&] { return !m_main.received.empty(); }));
        ASSERT_EQ(m_main.received, Texts{"<offer>"});
        Post<msg::StartUpgrade>(*m_worker.get(), dialog ? dialog : m_dialogEndpoint.Handle());
    }

    std::string RecordingInstaller(std::size_t size) const { return ::RecordingInstaller(size, RanRecord()); }
    std::string RanRecord() const { return m_ranDir.File("installer-ran"); }

    // The launch does not wait for the installer, so give it a moment.
    bool InstallerRan(std::chrono::milliseconds moment = 5s)
    {
        // Looks for the record the installer script writes. Where nothing should run, callers pass
        // a short time, because that whole time is then spent waiting. The record stays for the
        // rest of the test, so a check that nothing ran must come before a run that succeeds.
        return ProcessEventsUntil([&] { return std::filesystem::exists(RanRecord()); }, moment);
    }

    // The order of these members matters, since they are built from top to bottom and destroyed in
    // reverse. The key pair needs its directory, the public key needs the pair, the server's
    // routes need the site and the endpoints need their windows. The worker comes last and so goes
    // first.
    TempDir m_programDir;
    TempDir m_siteFiles;
    TempDir m_ranDir;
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
    // 3000 bytes make the last figure 2 KB, as only whole kilobytes are counted.
    PublishInstaller(RecordingInstaller(3000));
    // Written as the version page may give it: without a scheme, through a
    // redirect.
    const std::string downloadUrl = m_server.Url("/moved").substr(std::string("http://").size());

    const Texts texts = Upgrade(downloadUrl);
    EXPECT_EQ(Steps(texts), (Texts{
                                "Connecting...",
                                "Downloading Upgrade...",
                                "DownloadComplete!",
                                "Starting Installation...",
                                "Shutting Down...",
                                "<done>",
                            }));
    // However the pieces came, the figures only grow and end at the whole.
    const std::vector<int> kilobytes = ProgressKilobytes(texts);
    ASSERT_FALSE(kilobytes.empty());
    EXPECT_TRUE(std::ranges::is_sorted(kilobytes));
    EXPECT_EQ(kilobytes.back(), 2);
    // The main window is told after the dialog, so its done message may still be on the way when
    // Upgrade returns. The two entries are the offer and the done message.
    ASSERT_TRUE(ProcessEventsUntil([&] { return m_main.received.size() == 2; }));
    EXPECT_EQ(m_main.received.back(), "<done>");

    ASSERT_TRUE(InstallerRan());
    EXPECT_EQ(m_ranDir.Read("installer-ran"), "1 /SILENT\n");
    EXPECT_EQ(m_programDir.FileNames(), std::vector<std::string>{}) << "the installer ran from memory";

    bool installerAsked = false;
    // Only the request for exactly "/moved" is checked; the signature and the redirected request
    // have other paths and are passed over.
    for (const SeenRequest& request : m_server.Requests()) {
        if (request.path != "/moved")
            continue;
        installerAsked = true;
        const auto agent = request.headers.find("User-Agent");
        const auto accept = request.headers.find("Accept");
        ASSERT_NE(agent, request.headers.end());
        ASSERT_NE(accept, request.headers.end());
        EXPECT_EQ(agent->second, "Zarnet");
        EXPECT_EQ(accept->second, "application/*");
        // find shows just one of several headers with the same name, so the count proves that no
        // second Accept was sent along.
        EXPECT_EQ(request.headers.count("Accept"), 1u);
    }
    EXPECT_TRUE(installerAsked);
}

// What an earlier run left of its download in the user's cache directory
// goes when the worker starts; nothing else there is touched, and no link
// is followed.
TEST_F(UpgradeTest, TheStartRemovesTheDownloadsOfEarlierRunsAndNothingElse)
{
    const TempDir home;
    const TempDir elsewhere;
    // This name has to equal kInstallerFileName, as the checks at the end look for it under that
    // constant.
    elsewhere.Write("TidewickReporterUpgrade.exe", "the user's own");
    const std::string cache = home.File(".cache/TidewickReporter/");
    // Must be set before the worker starts, because the cleanup under test belongs to its start.
    g_fileLocations.downloadDir = cache;
    const std::string installer = std::string("/") + kInstallerFileName;
    std::filesystem::create_directories(cache);
    const auto plantDirectory = [&](const std::string& name, const std::vector<std::string>& files) {
        std::filesystem::create_directory(cache + name);
        for (const std::string& file : files)
            std::ofstream(cache + name + "/" + file) << "left";
    };
    // A directory goes when its name is the prefix plus exactly six letters or digits and it holds
    // nothing but the installer, or nothing at all. The others each break one condition: seven or
    // five characters, a dot among the six, a suffix, a further file inside, or a plain file or
    // link in place of the directory.
    const struct {
        const char* name;
        std::function<void()> plant;
        bool stays;
    } cases[] = {
        {"TidewickReporterUpgrade-a1B2c3",
         [&] { plantDirectory("TidewickReporterUpgrade-a1B2c3", {kInstallerFileName}); }, false},
        {"TidewickReporterUpgrade-Empty9", [&] { plantDirectory("TidewickReporterUpgrade-Empty9", {}); }, false},
        {"TidewickReporterUpgrade-toLink",
         [&] {
             // The entry with the installer's name is itself a link. It has to go with its
             // directory, while the file it points to stays as it was.
             plantDirectory("TidewickReporterUpgrade-toLink", {});
             std::filesystem::create_symlink(elsewhere.File(kInstallerFileName),
                                             cache + "TidewickReporterUpgrade-toLink" + installer);
         },
         false},
        {"TidewickReporterUpgrade-notes1",
         [&] {
             plantDirectory("TidewickReporterUpgrade-notes1", {kInstallerFileName, "notes.txt"});
         },
         true},
        {"TidewickReporterUpgrade-abc1234",
         [&] { plantDirectory("TidewickReporterUpgrade-abc1234", {kInstallerFileName}); }, true},
        {"TidewickReporterUpgrade-abc12",
         [&] { plantDirectory("TidewickReporterUpgrade-abc12", {kInstallerFileName}); }, true},
        {"TidewickReporterUpgrade-ab.c12",
         [&] { plantDirectory("TidewickReporterUpgrade-ab.c12", {kInstallerFileName}); }, true},
        {"TidewickReporterUpgrade-abcdef.backup",
         [&] { plantDirectory("TidewickReporterUpgrade-abcdef.backup", {kInstallerFileName}); }, true},
        {"TidewickReporterUpgrade-file12", [&] { std::ofstream(cache + "TidewickReporterUpgrade-file12") << "mine"; },
         true},
        {"TidewickReporterUpgrade-link12",
         [&] { std::filesystem::create_directory_symlink(elsewhere.path(), cache + "TidewickReporterUpgrade-link12"); },
         true},
        {"tw.bin", [&] { std::ofstream(cache + "tw.bin") << "settings"; }, true},
    };
    for (const auto& c : cases)
        c.plant();

    // StartWorker returns after the offer has arrived, and the checks below count on the cleanup
    // being done by then. The upgrade it also starts ends in a 404.
    StartWorker(m_server.Url("/missing"));
    for (const auto& c : cases) {
        // symlink_status looks at the entry itself, so a link counts as present whether or not its
        // target exists.
        EXPECT_EQ(std::filesystem::exists(std::filesystem::symlink_status(cache + c.name)), c.stays) << c.name;
    }
    EXPECT_TRUE(std::filesystem::exists(cache + "TidewickReporterUpgrade-notes1/notes.txt"));
    EXPECT_EQ(elsewhere.FileNames(), std::vector<std::string>{kInstallerFileName}) << "a link leads nowhere";
    EXPECT_EQ(elsewhere.Read(kInstallerFileName), "the user's own");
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " into " + c.downloadDir);
        g_fileLocations.downloadDir = c.downloadDir;
        m_dialog.received.clear();
        m_main.received.clear();
        // The whole list is compared: with "Downloading Upgrade..." absent, the failure is known
        // to come before the download step. Only an HTTP error status puts its number in the text.
        EXPECT_EQ(Upgrade(c.url), (Texts{"Connecting...", c.last}));
        EXPECT_EQ(m_programDir.FileNames(), std::vector<std::string>{});
        // The next round starts a worker of its own, so this one is ended first.
        m_worker.Release();
    }
}

TEST_F(UpgradeTest, ABrokenTransferLeavesNothing)
{
    const Texts texts = Upgrade(m_server.Url("/cut"));
    // Guards the index below and leaves the number of progress texts open, since it depends on how
    // the 3000 bytes arrive.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[1], "Downloading Upgrade...");
    EXPECT_EQ(texts.back(), "The Upgrade Failed. (final)");
    EXPECT_EQ(m_programDir.FileNames(), std::vector<std::string>{});
}

TEST_F(UpgradeTest, ASignedEmptyInstallerCannotBeLaunched)
{
    // The signature over zero bytes is valid, so the upgrade passes the check and fails only at
    // the launch. No bytes also means no progress figures, which is why the full list can be
    // compared without Steps.
    PublishInstaller("");
    EXPECT_EQ(Upgrade(m_server.Url("/installer")), (Texts{
                                                       "Connecting...",
                                                       "Downloading Upgrade...",
                                                       "DownloadComplete!",
                                                       "Starting Installation...",
                                                       "Unable to Launch the Installer. (final)",
                                                   }));
    EXPECT_EQ(m_programDir.FileNames(), std::vector<std::string>{});
    EXPECT_EQ(m_main.received, Texts{"<offer>"}) << "the program keeps running";
}

TEST_F(UpgradeTest, AnInstallerWithoutTheMakersSignatureForThisVersionIsDeletedUnrun)
{
    const std::string installer = RecordingInstaller(1500);
    TempDir strangerDir;
    // A complete key pair, so its signature is correct in itself and is refused only because the
    // key is not the one the program has.
    const MinisignKeyPair stranger(strangerDir.path(), "stranger");
    const struct {
        const char* name;
        std::function<void()> publish;
        std::string publicKey;
        std::size_t maxInstallerSize;
    } cases[] = {
        {"no signature", [&] { m_site.Put("/installer", installer); }, m_maker.PublicKey(), kMaxInstallerSize},
        {"a bad signature",
         [&] {
             // Publishes a matching pair first and then replaces the installer alone, which leaves
             // a genuine signature over other bytes.
             PublishInstaller(installer);
             m_site.Put("/installer", installer + "\necho tampered\n");
         },
         m_maker.PublicKey(), kMaxInstallerSize},
        {"another key's", [&] { PublishInstaller(installer, "TidewickReporter 1.1", &stranger); }, m_maker.PublicKey(),
         kMaxInstallerSize},
        {"a signature for another version", [&] { PublishInstaller(installer, "TidewickReporter 1.0"); },
         m_maker.PublicKey(), kMaxInstallerSize},
        {"no key built in", [&] { PublishInstaller(installer); }, "", kMaxInstallerSize},
        {"over the size cap", [&] { PublishInstaller(installer); }, m_maker.PublicKey(), 1024},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a signature from an earlier round could stay on the site and alter what
        // the next case tests.
        m_site.Clear();
        c.publish();
        m_publicKey = c.publicKey;
        m_maxInstallerSize = c.maxInstallerSize;
        m_dialog.received.clear();
        m_main.received.clear();
        const Texts texts = Upgrade(m_server.Url("/installer"));
        ASSERT_FALSE(texts.empty());
        // Only the last text is compared, so the step at which a case is refused is left open. The
        // 1500-byte installer exceeds the 1024-byte cap of the last case.
        EXPECT_EQ(texts.back(), "The Upgrade Failed. (final)");
        EXPECT_EQ(m_programDir.FileNames(), std::vector<std::string>{});
        EXPECT_FALSE(InstallerRan(300ms));
        m_worker.Release();
    }
}

// The signature has a deadline; the installer, whose progress shows, only
// the stall limit.
TEST_F(UpgradeTest, OnlyTheSignatureMustArriveByItsDeadline)
{
    // Half of what the slow route needs: 20 pieces of a kilobyte at 100 ms each take about 2 s.
    // The slow installer thus outlasts this deadline too and must still succeed.
    m_deadlines.signature = 1s;
    // About 2 s for either.
    PublishInstaller(RecordingInstaller(20 * 1024));
    // The failing case has to come first. The record of an installer that ran is not removed
    // between rounds, so after the succeeding case InstallerRan would be true for the other as
    // well.
    const struct {
        const char* slow;
        const char* lastText;
        bool ran;
    } cases[] = {
        {"/slow-signature", "The Upgrade Failed. (final)", false},
        // Last: the window's close comes after the dialog's.
        {"/slow-installer", "<done>", true},
    };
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

// The installer in memory, as this process's descriptor of it; -1 when none
// is open.
int InstallerInMemory()
{
    // The worker is a thread of this process, so its descriptors are listed here too. One that
    // closes between the listing and the reading of its link gives an empty target through the
    // error code, which simply does not match.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        // Linux shows a memfd as "/memfd:" plus its name and then " (deleted)", so only the start
        // is compared.
        if (target.starts_with(std::string("/memfd:") + kInstallerFileName))
            return std::stoi(entry.path().filename().string());
    }
    return -1;
}

// Between the check and the start the upgrade pauses; whoever tries to
// change the checked bytes meanwhile, through any way into the file in
// memory, is refused, and the checked installer is what runs.
TEST_F(UpgradeTest, TheInstallerThatRunsIsTheOneThatWasChecked)
{
    const std::string installer = RecordingInstaller(1500);
    PublishInstaller(installer);
    std::string swapped = "#!/bin/sh\necho swapped > '" + RanRecord() + "'\nexit 0\n";
    // Same length as the real script, so a write at offset 0 that got through would replace it
    // completely and the record would read "swapped".
    swapped.resize(installer.size(), '#');
    Texts changes;
    // The upgrade waits while this callback runs, so the file is tried after it was checked and
    // before it is started. Successful changes are collected and compared once the upgrade is
    // over.
    m_dialog.onStatus = [&](const std::string& text) {
        if (text != "DownloadComplete!")
            return;
        const int inMemory = InstallerInMemory();
        ASSERT_GE(inMemory, 0);
        // Opening through /proc makes a new open file with its own write access, whatever mode the
        // worker's descriptor has. The refusals below therefore have to come from the seals on the
        // file itself.
        const UniqueFd writer(::open(("/proc/self/fd/" + std::to_string(inMemory)).c_str(), O_RDWR | O_CLOEXEC));
        ASSERT_TRUE(writer) << "opened for writing, as another process of the user could";
        if (::pwrite(writer.Get(), swapped.data(), swapped.size(), 0) >= 0)
            changes.push_back("rewritten");
        if (::ftruncate(writer.Get(), 0) == 0)
            changes.push_back("truncated");
        if (::ftruncate(writer.Get(), 1 << 20) == 0)
            changes.push_back("grown");
        // A shared writable mapping would change the bytes without a write call, so it is tried
        // separately; the write seal has to refuse it as well.
        void* mapped = ::mmap(nullptr, swapped.size(), PROT_READ | PROT_WRITE, MAP_SHARED, writer.Get(), 0);
        if (mapped != MAP_FAILED) {
            changes.push_back("mapped for writing");
            ::munmap(mapped, swapped.size());
        }
        // The seals must be exactly these four. Seals cannot be taken off a file, and F_SEAL_SEAL
        // also stops further ones from being added.
        if (::fcntl(writer.Get(), F_GET_SEALS) != (F_SEAL_WRITE | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL))
            changes.push_back("not sealed for good");
    };

    const Texts texts = Upgrade(m_server.Url("/installer"));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "<done>");
    EXPECT_EQ(changes, Texts{});
    ASSERT_TRUE(InstallerRan());
    EXPECT_EQ(m_ranDir.Read("installer-ran"), "1 /SILENT\n");
}

// The dialog's end (Cancel, Escape, its close box, or the program's end)
// stops the upgrade at once, wherever it is: nothing is left, nothing runs,
// and the worker is ready for the next upgrade.
TEST_F(UpgradeTest, TheDialogsEndStopsTheUpgradeAndTheWorkerIsReadyForAnother)
{
    PublishInstaller(RecordingInstaller(1500));
    const struct {
        const char* when;
        // Never ends by itself.
        std::string url;
        // Called on each status with the texts so far, the newest last; returning true closes the
        // dialog at that point.
        std::function<bool(const Texts&)> endsNow;
    } cases[] = {
        {"during a slow download", m_server.Url("/slow"),
         [](const Texts& texts) {
             const std::vector<int> kilobytes = ProgressKilobytes(texts);
             // Two kilobytes shown mean that the transfer is well under way, not merely announced.
             return !kilobytes.empty() && kilobytes.back() >= 2;
         }},
        {"after the check", m_server.Url("/installer"),
         [](const Texts& texts) { return texts.back() == "DownloadComplete!"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        m_main.received.clear();
        RecordingWindow dialog;
        WindowEndpoint dialogEndpoint{dialog};
        // The window is closed from inside its own status handler, while the worker is still
        // waiting for that status to be answered. This is the tightest moment for the upgrade to
        // notice the end.
        dialog.onStatus = [&](const std::string&) {
            if (c.endsNow(dialog.received))
                dialogEndpoint.Close();
        };
        StartWorker(c.url, dialogEndpoint.Handle());
        ASSERT_TRUE(ProcessEventsUntil([&] { return !IsWindow(dialogEndpoint.Handle()); }, 20s));

        // The worker takes the next upgrade: the first has ended.
        RecordingWindow again;
        WindowEndpoint againEndpoint{again};
        // No new offer is needed: the message carries just the dialog, and the worker still knows
        // the address it found.
        Post<msg::StartUpgrade>(*m_worker.get(), againEndpoint.Handle());
        EXPECT_TRUE(ProcessEventsUntil([&] { return !again.received.empty(); }));
        EXPECT_EQ(again.received, Texts{"Connecting..."});
        againEndpoint.Close();

        EXPECT_EQ(m_programDir.FileNames(), std::vector<std::string>{});
        EXPECT_EQ(InstallerInMemory(), -1) << "nothing of it is kept";
        EXPECT_FALSE(InstallerRan(1s));
        // A done message here would mean that the stopped upgrade had gone on to close the
        // program.
        EXPECT_EQ(m_main.received, Texts{"<offer>"}) << "the program runs on";
        m_worker.Release();
    }
}

// However fast the installer comes, its progress comes at most ten times a
// second, and the dialog is never waited for.
TEST_F(UpgradeTest, ProgressComesAtMostTenTimesASecond)
{
    constexpr std::size_t kSize = std::size_t{8} * 1024 * 1024;
    PublishInstaller(RecordingInstaller(kSize));
    std::chrono::steady_clock::time_point downloadStarted{};
    std::chrono::steady_clock::time_point downloadEnded{};
    m_dialog.onStatus = [&](const std::string& text) {
        if (text == "Downloading Upgrade...")
            downloadStarted = std::chrono::steady_clock::now();
        else if (text == "DownloadComplete!")
            downloadEnded = std::chrono::steady_clock::now();
    };

    const Texts texts = Upgrade(m_server.Url("/installer"));
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "<done>");
    const std::vector<int> kilobytes = ProgressKilobytes(texts);
    ASSERT_FALSE(kilobytes.empty());
    // 8 MiB are 8192 KB; the closing figure must be shown even if the pace would have held it
    // back.
    EXPECT_EQ(kilobytes.back(), static_cast<int>(kSize / 1024));
    // Every text but the last waited its tenth of a second after the one
    // before, all between those two steps.
    const auto tenths = (downloadEnded - downloadStarted) / std::chrono::milliseconds(100);
    // One of the two extra texts is the first, which need not wait, and the other is the last.
    // With 250 ms between the steps, tenths is 2 and up to 4 texts fit: at 0, 100 and 200 ms, and
    // the final one.
    EXPECT_LE(static_cast<long>(kilobytes.size()), tenths + 2) << kilobytes.size() << " in " << tenths << " tenths";
}

TEST(ProgressPaceTest, LetsOneThroughPerInterval)
{
    using std::chrono::steady_clock;
    ProgressPace pace(100ms);
    // The clock's zero point, so the first report has to be due even at time zero and not just
    // once an interval has passed since then.
    const steady_clock::time_point start{};
    const struct {
        std::chrono::milliseconds at;
        bool due;
    } reports[] = {{0ms, true},    {1ms, false},  {99ms, false},  {100ms, true},
                   {150ms, false}, {230ms, true}, {329ms, false}, {1000ms, true}};
    // The pace keeps state between calls, so the reports must stay in order of time. The interval
    // runs from the last report let through: after 230 ms the next is due at 330, which is why 329
    // is refused. A long gap lets through one report, not several.
    for (const auto& report : reports)
        EXPECT_EQ(pace.Due(start + report.at), report.due) << report.at.count() << " ms";
}

TEST_F(UpgradeTest, AQuitRequestEndsASlowDownloadPromptly)
{
    // The slow route never finishes by itself, so the worker can stop in time only by breaking off
    // the transfer.
    StartWorker(m_server.Url("/slow"));
    ASSERT_TRUE(ProcessEventsUntil([&] {
        const std::vector<int> kilobytes = ProgressKilobytes(m_dialog.received);
        return !kilobytes.empty() && kilobytes.back() >= 2;
    }));

    // A signal closes the windows, then shutdown stops the worker.
    m_dialogEndpoint.Close();
    m_mainEndpoint.Close();
    const auto start = std::chrono::steady_clock::now();
    m_worker.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);

    // Checked after Stop has returned, when the worker can no longer be in the middle of clearing
    // up.
    EXPECT_EQ(m_programDir.FileNames(), std::vector<std::string>{});
    EXPECT_EQ(InstallerInMemory(), -1);
}

}  // namespace
