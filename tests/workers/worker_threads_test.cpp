#include "common/app_options.h"
#include "common/globals.h"
#include "common/messages.h"
#include "framework/main_window_ref.h"
#include "framework/shell_open.h"
#include "framework/thread_handle.h"
#include "framework/window_registry.h"
#include "model/archive_format.h"
#include "model/archive_snapshot.h"
#include "support/failing_io.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"
#include "support/tracking_support.h"
#include "workers/archive_file.h"
#include "workers/archive_thread.h"
#include "workers/current_links_file.h"
#include "workers/foreground_thread.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

const std::string kBase = "http://news.test/";

// Every record of an archive's snapshot, oldest first.
CLinkArray LinksOf(const ArchiveSnapshot& archive)
{
    CLinkArray links;
    const ArchiveSnapshot::Reader reader = archive.Read();
    for (std::int32_t n = 0; n < archive.Count(); ++n) {
        if (const std::optional<ArchiveRecord> record = reader.At(n))
            links.Add(record->ToLinkItem());
    }
    return links;
}

// The main window's end: keeps every link array it is sent, and every
// archive as one, in order.
class RecordingWindow : public MessageReceiver {
public:
    void WindowProc(Message message) override
    {
        if (auto text = message.Take<StringPayload>())
            texts.push_back(text->text);
        auto links = message.Take<CLinkArray>();
        if (auto archive = message.Take<ArchiveSnapshot>())
            links = std::make_unique<CLinkArray>(LinksOf(*archive));
        received.emplace_back(message.id, links ? std::move(*links) : CLinkArray());
    }

    bool Has(unsigned id, std::size_t count = 1) const { return Count(id) >= count; }

    std::size_t Count(unsigned id) const
    {
        return static_cast<std::size_t>(
            std::count_if(received.begin(), received.end(), [id](const auto& r) { return r.first == id; }));
    }

    // "<id>: headline headline ..." per message, for one readable comparison.
    Strings Summary() const
    {
        Strings lines;
        for (const auto& [id, links] : received) {
            std::string line = std::to_string(id - WM_APP) + ":";
            for (const LinkItem& link : links)
                line += " " + link.headline;
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<std::pair<unsigned, CLinkArray>> received;
    Strings texts;
};

// Records the addresses it is asked to open instead of starting a browser.
class OpenRecorder {
public:
    OpenRecorder()
        : m_previous(SetOpenHandler([this](const std::string& address) {
              std::lock_guard lock(m_mutex);
              m_opened.push_back(address);
              return true;
          }))
    {
    }
    ~OpenRecorder() { SetOpenHandler(m_previous); }

    Strings Opened() const
    {
        std::lock_guard lock(m_mutex);
        return m_opened;
    }

private:
    mutable std::mutex m_mutex;
    Strings m_opened;
    OpenHandler m_previous;
};

std::vector<LinkItem> ArchiveFileAt(const TempDir& dir, const std::string& name = "archive.tw")
{
    CMyArchive archive;
    LoadArchiveFile(dir.File(name), archive);
    return {archive.links.begin(), archive.links.end()};
}

Message LinksMessage(unsigned id, CLinkArray links)
{
    return Message(id, std::make_unique<CLinkArray>(std::move(links)));
}

class WorkerThreadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_pMainWnd.Reset();
        g_pMainWnd.Set(m_endpoint.Handle());
        AppOptions.SetDefaults();
    }

    void TearDown() override
    {
        g_pArchiveThread = nullptr;
        g_pMainWnd.Reset();
        std::lock_guard lock(FilterListLock);
        AppOptions.Filters.clear();
    }

    ThreadHandle<CArchiveThread> StartArchive()
    {
        auto archive =
            AfxBeginThread<CArchiveThread>(dir.path(), WriteFunction{}, CurrentLinksFile(dir.File("current.tw")));
        g_pArchiveThread = archive.get();
        return archive;
    }

    bool WaitFor(unsigned id, std::size_t count = 1)
    {
        return ProcessEventsUntil([&] { return window.Has(id, count); });
    }

    TempDir dir;
    RecordingWindow window;

private:
    WindowEndpoint m_endpoint{window};
};

TEST_F(WorkerThreadsTest, AMissingArchiveIsCreatedAtStartAndAnEmptyOneIsStillShown)
{
    auto archive = StartArchive();
    archive->PostThreadMessage(Message(WM_GET_ARCHIVE));
    ASSERT_TRUE(WaitFor(WM_SHOW_ARCHIVE));
    EXPECT_EQ(window.received.front().second.GetSize(), 0);
    // A valid archive of no links from the start, so that a kill before
    // the first batch leaves a file that loads.
    EXPECT_EQ(dir.Read("archive.tw"), std::string(4, '\0'));

    archive.Stop();
    EXPECT_EQ(dir.Read("archive.tw"), std::string(4, '\0'));
}

TEST_F(WorkerThreadsTest, TheArchiveKeepsEveryBatchAndOpensTheOldestMatch)
{
    OpenRecorder opener;
    const LinkItem first{"http://news.test/one", "Same", 0, 1, LINK_ARCHIVE_PENDING, 10};
    const LinkItem second{"http://news.test/two", "Same", 0, 0, LINK_ARCHIVE_PENDING, 20};
    {
        auto archive = StartArchive();
        CLinkArray batch;
        batch.Add(first);
        batch.Add(second);
        archive->PostThreadMessage(LinksMessage(WM_LINK_SET, batch));
        archive->PostThreadMessage(LinksMessage(WM_LINK_SET, batch));
        archive->PostThreadMessage(Message(WM_OPEN_ARCHIVED, std::make_unique<StringPayload>("Same")));
        archive->PostThreadMessage(Message(WM_OPEN_ARCHIVED, std::make_unique<StringPayload>("same")));
        archive->PostThreadMessage(Message(WM_GET_ARCHIVE));
        ASSERT_TRUE(WaitFor(WM_SHOW_ARCHIVE));
        EXPECT_EQ(window.received.front().second.GetSize(), 4);
        EXPECT_EQ(opener.Opened(), Strings{first.url});
        // Messages queued right before the quit request are in the file.
        archive->PostThreadMessage(LinksMessage(WM_LINK_SET, batch));
    }
    EXPECT_EQ(ArchiveFileAt(dir), (std::vector<LinkItem>{first, second, first, second, first, second}));
}

TEST_F(WorkerThreadsTest, TheForegroundWorkerEndsWhenTheWindowClosesBeforeItCameUp)
{
    g_pMainWnd.Reset();
    auto foreground = AfxBeginThread<CForegroundThread>(kBase, ManualClock().AsClock());
    foreground->PostThreadMessage(LinksMessage(WM_PAGE_LINKS, Page({{"/a", "A"}})));
    g_pMainWnd.Close();
    foreground->Wait();  // returns only because the thread ended by itself
    EXPECT_TRUE(window.received.empty());
}

// Pages go in at one end; the window's messages and the archive file come
// out at the other, through the real workers.
TEST_F(WorkerThreadsTest, PagesFlowThroughThePassesIntoTheArchiveFile)
{
    dir.Write("archive.tw", [] {
        std::string bytes;
        CMyArchive earlier;
        earlier.links.Add(LinkItem{"a/b", "Hi", 0, 1, LINK_ARCHIVE_PENDING, 1120435200});
        ArchiveStream ar = ArchiveStream::Storing(bytes);
        earlier.Serialize(ar);
        return bytes;
    }());
    {
        std::lock_guard lock(FilterListLock);
        AppOptions.Filters = {{FILTER_HEADLINE, "Filtered"}};
    }
    ManualClock clock;
    auto archive = StartArchive();
    auto foreground = AfxBeginThread<CForegroundThread>(kBase, clock.AsClock());

    foreground->PostThreadMessage(
        LinksMessage(WM_PAGE_LINKS, Page({{"/a", "A"}, {"b", "B"}, {"http://x.test/c", "C"}, {"/f", "Filtered"}})));
    ASSERT_TRUE(WaitFor(WM_SHOW_CURRENT));
    foreground->PostThreadMessage(
        LinksMessage(WM_PAGE_LINKS, Page({{"/a", "A"}, {"http://x.test/c", "C"}, {"/d", "D"}, {"/f", "Filtered"}})));
    ASSERT_TRUE(WaitFor(WM_SHOW_CURRENT, 2));
    // The user opens C, which stays on the page.
    foreground->PostThreadMessage(LinksMessage(WM_LINK_SET, Page({{"http://x.test/c", "C"}})));
    ASSERT_TRUE(WaitFor(WM_LINKS_ARCHIVED, 2));
    // Once the foreground has ended, everything it handed over is queued.
    foreground.Stop();
    archive->PostThreadMessage(Message(WM_GET_ARCHIVE));
    ASSERT_TRUE(WaitFor(WM_SHOW_ARCHIVE));

    const auto code = [](unsigned id) { return std::to_string(id - WM_APP) + ":"; };
    EXPECT_EQ(window.Summary(),
              (Strings{code(WM_SHOW_CURRENT) + " A B C", code(WM_LINKS_ARCHIVED) + " B", code(WM_SHOW_CURRENT) + " D",
                       code(WM_LINKS_ARCHIVED) + " C", code(WM_SHOW_ARCHIVE) + " Hi B C"}));

    archive.Stop();
    const auto stored = ArchiveFileAt(dir);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[1], (LinkItem{kBase + "b", "B", 0, 1, LINK_ARCHIVE_PENDING, clock.Now()}));
    EXPECT_EQ(stored[2], (LinkItem{"http://x.test/c", "C", 0, 0, LINK_ARCHIVE_PENDING, clock.Now()}));
}

// A clock that stops the pass at its next reading until the test lets it go.
class GateClock {
public:
    explicit GateClock(std::int64_t now) : m_state(std::make_shared<State>()) { m_state->now = now; }

    // The next reading returns `now` and waits for Release.
    void Arm(std::int64_t now)
    {
        std::lock_guard lock(m_state->mutex);
        m_state->now = now;
        m_state->armed = true;
    }
    std::future<void> Reached() { return m_state->reached.get_future(); }
    void Release()
    {
        std::lock_guard lock(m_state->mutex);
        m_state->released = true;
        m_state->changed.notify_all();
    }

    Clock AsClock() const
    {
        return [state = m_state] {
            std::unique_lock lock(state->mutex);
            if (state->armed) {
                state->armed = false;
                state->reached.set_value();
                state->changed.wait(lock, [&] { return state->released; });
            }
            return state->now;
        };
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::int64_t now = 0;
        bool armed = false;
        bool released = false;
        std::promise<void> reached;
    };
    std::shared_ptr<State> m_state;
};

TEST_F(WorkerThreadsTest, AShutdownDuringAPassThatHandsLinksOverKeepsThemInTheFile)
{
    const std::int64_t start = 1'000'000'000;
    GateClock clock(start);
    auto reached = clock.Reached();
    auto archive = StartArchive();
    auto foreground = AfxBeginThread<CForegroundThread>(kBase, clock.AsClock());
    foreground->PostThreadMessage(LinksMessage(WM_PAGE_LINKS, Page({{"/a", "A"}, {"/b", "B"}})));
    ASSERT_TRUE(WaitFor(WM_SHOW_CURRENT));

    // The next pass finds both links four hours old and stops right there.
    clock.Arm(start + 4 * 3600);
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return reached.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    g_pMainWnd.Close();
    foreground->RequestQuit();
    clock.Release();
    foreground.Stop();
    archive.Stop();

    Strings stored;
    for (const LinkItem& link : ArchiveFileAt(dir)) {
        stored.push_back(link.headline);
        EXPECT_EQ(link.state, LINK_ARCHIVE_PENDING);
        EXPECT_EQ(link.gone, 0);
    }
    EXPECT_EQ(stored, (Strings{"A", "B"}));
    EXPECT_FALSE(window.Has(WM_LINKS_ARCHIVED)) << "the closed window gets nothing";
}

// Durable while the worker runs, so a crash right after loses nothing: a
// second is asked for; three allow for a busy machine.
TEST_F(WorkerThreadsTest, EachBatchIsInTheFileWithinASecondWhileTheWorkerRuns)
{
    const LinkItem first{"http://news.test/one", "One", 0, 1, LINK_ARCHIVE_PENDING, 10};
    const LinkItem second{"http://news.test/two", "Two", 0, 0, LINK_ARCHIVE_PENDING, 20};
    auto archive = StartArchive();
    for (const LinkItem& link : {first, second}) {
        CLinkArray batch;
        batch.Add(link);
        archive->PostThreadMessage(LinksMessage(WM_LINK_SET, batch));
    }
    EXPECT_TRUE(ProcessEventsUntil(
        [&] {
            return ArchiveFileAt(dir) == std::vector<LinkItem>{first, second};
        },
        std::chrono::seconds(3)));
    archive.Stop();
    EXPECT_EQ(ArchiveFileAt(dir), (std::vector<LinkItem>{first, second}));
}

// A directory in the file's place exists and cannot be read as a file: the
// window is told once, with the path and the reason, and nothing is written.
TEST_F(WorkerThreadsTest, AnArchiveThatCannotBeReadIsToldOnceAndNeverWritten)
{
    std::filesystem::create_directory(dir.File("archive.tw"));
    {
        auto archive = StartArchive();
        archive->PostThreadMessage(LinksMessage(WM_LINK_SET, Page({{"/a", "A"}})));
        archive->PostThreadMessage(Message(WM_GET_ARCHIVE));
        ASSERT_TRUE(WaitFor(WM_SHOW_ARCHIVE));
    }
    ASSERT_EQ(window.texts.size(), 1u);
    EXPECT_NE(window.texts.front().find(dir.File("archive.tw")), std::string::npos) << window.texts.front();
    EXPECT_NE(window.texts.front().find(std::make_error_code(std::errc::is_a_directory).message()), std::string::npos)
        << window.texts.front();
    EXPECT_TRUE(window.Has(WM_FILE_UNREADABLE));
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("archive.tw")));
    EXPECT_EQ(dir.FileNames(), Strings{"archive.tw"});
}

LinkItem Numbered(int n)
{
    return LinkItem{
        "http://news.test/" + std::to_string(n), "Headline " + std::to_string(n), 0, 1, LINK_ARCHIVE_PENDING, n};
}

std::vector<LinkItem> Numbered(int from, int to)
{
    std::vector<LinkItem> links;
    for (int n = from; n < to; ++n)
        links.push_back(Numbered(n));
    return links;
}

Message BatchOf(int n)
{
    CLinkArray batch;
    batch.Add(Numbered(n));
    return LinksMessage(WM_LINK_SET, batch);
}

// A main window of its own for one run of a worker, set as the main window
// while it lives.
class RunWindow {
public:
    RunWindow()
    {
        g_pMainWnd.Reset();
        g_pMainWnd.Set(m_endpoint.Handle());
    }

    // True once the window has been shown the archive `count` times.
    bool ShownArchive(std::size_t count)
    {
        return ProcessEventsUntil([&] { return received.Has(WM_SHOW_ARCHIVE, count); });
    }

    RecordingWindow received;

private:
    WindowEndpoint m_endpoint{received};
};

// The disk fills up twice. Each time the window is told once, with the path
// and the reason, while every batch stays in memory; once space returns the
// next batch brings them all to the file. An end step on a full disk ends
// the worker with exit code 1 and leaves the file as it was; on a disk with
// room again it saves everything.
TEST_F(WorkerThreadsTest, AFullDiskIsToldOnceAndTheFileCatchesUpWhenSpaceReturns)
{
    for (const bool fullAtTheEnd : {true, false}) {
        TempDir runDir;
        RunWindow runWindow;
        FillableDisk disk;
        auto archive =
            AfxBeginThread<CArchiveThread>(runDir.path(), disk.Writer(), CurrentLinksFile(runDir.File("current.tw")));
        archive->PostThreadMessage(BatchOf(0));
        ASSERT_TRUE(ProcessEventsUntil([&] { return ArchiveFileAt(runDir) == Numbered(0, 1); }));

        disk.SetFull(true);
        archive->PostThreadMessage(BatchOf(1));
        archive->PostThreadMessage(BatchOf(2));
        archive->PostThreadMessage(Message(WM_GET_ARCHIVE));
        ASSERT_TRUE(runWindow.ShownArchive(1));
        EXPECT_EQ(runWindow.received.Count(WM_SAVE_FAILED), 1u);
        ASSERT_EQ(runWindow.received.texts.size(), 1u);
        const std::string real = std::filesystem::canonical(runDir.File("archive.tw")).string();
        EXPECT_NE(runWindow.received.texts.front().find("Cannot save " + real + ": "), std::string::npos)
            << runWindow.received.texts.front();
        EXPECT_NE(runWindow.received.texts.front().find(std::make_error_code(std::errc::no_space_on_device).message()),
                  std::string::npos)
            << runWindow.received.texts.front();
        EXPECT_EQ(ArchiveFileAt(runDir), Numbered(0, 1));

        disk.SetFull(false);
        archive->PostThreadMessage(BatchOf(3));
        EXPECT_TRUE(ProcessEventsUntil([&] { return ArchiveFileAt(runDir) == Numbered(0, 4); }));

        disk.SetFull(true);
        archive->PostThreadMessage(BatchOf(4));
        archive->PostThreadMessage(Message(WM_GET_ARCHIVE));
        ASSERT_TRUE(runWindow.ShownArchive(2));
        EXPECT_EQ(runWindow.received.Count(WM_SAVE_FAILED), 2u) << "a second outage is told again";

        disk.SetFull(fullAtTheEnd);
        g_pMainWnd.Close();
        archive.Stop();
        EXPECT_EQ(archive->ExitCode(), fullAtTheEnd ? 1 : 0);
        EXPECT_EQ(ArchiveFileAt(runDir), Numbered(0, fullAtTheEnd ? 4 : 5));
        EXPECT_EQ(runDir.FileNames(), Strings{"archive.tw"});
    }
}

// Writes through the real disk, except that while `failing` holds every
// write to a file whose name contains `name` fails with ENOSPC.
WriteFunction WritesFailingWhile(std::shared_ptr<std::atomic<bool>> failing, std::string name)
{
    return [failing = std::move(failing), name = std::move(name)](int fd, const void* data, std::size_t size) {
        const std::filesystem::path target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd));
        if (*failing && target.filename().string().find(name) != std::string::npos) {
            errno = ENOSPC;
            return ssize_t{-1};
        }
        return ::write(fd, data, size);
    };
}

Message CurrentListOf(int from, int to)
{
    CLinkArray list;
    for (const LinkItem& link : Numbered(from, to))
        list.Add(link);
    return LinksMessage(WM_KEEP_CURRENT, list);
}

// The current list reaches current.tw only behind every batch posted before
// it. While the archive file cannot take a batch, the older list stays on
// disk, still counting those links as current, so a restart hands them over
// again rather than losing them; once the archive catches up, so does the
// list. The end step writes a held list only over an archive it saved.
TEST_F(WorkerThreadsTest, TheCurrentListIsKeptOnlyOnceTheArchiveFileHoldsEveryBatchBeforeIt)
{
    for (const bool archiveFullAtTheEnd : {false, true}) {
        TempDir runDir;
        RunWindow runWindow;
        const auto currentFile = [&runDir] { return ArchiveFileAt(runDir, "current.tw"); };
        auto archiveFull = std::make_shared<std::atomic<bool>>(false);
        auto archive = AfxBeginThread<CArchiveThread>(runDir.path(), WritesFailingWhile(archiveFull, "archive.tw"),
                                                      CurrentLinksFile(runDir.File("current.tw")));
        archive->PostThreadMessage(BatchOf(0));
        archive->PostThreadMessage(CurrentListOf(10, 12));
        ASSERT_TRUE(ProcessEventsUntil([&] { return currentFile() == Numbered(10, 12); }));

        *archiveFull = true;
        archive->PostThreadMessage(BatchOf(1));
        archive->PostThreadMessage(CurrentListOf(11, 12));
        archive->PostThreadMessage(Message(WM_GET_ARCHIVE));
        ASSERT_TRUE(runWindow.ShownArchive(1));
        EXPECT_EQ(currentFile(), Numbered(10, 12)) << "held while batch 1 is not in the archive file";

        *archiveFull = false;
        archive->PostThreadMessage(BatchOf(2));
        EXPECT_TRUE(ProcessEventsUntil([&] { return currentFile() == Numbered(11, 12); }));
        EXPECT_EQ(ArchiveFileAt(runDir), Numbered(0, 3));

        *archiveFull = true;
        archive->PostThreadMessage(BatchOf(3));
        archive->PostThreadMessage(CurrentListOf(11, 13));
        archive->PostThreadMessage(Message(WM_GET_ARCHIVE));
        ASSERT_TRUE(runWindow.ShownArchive(2));
        *archiveFull = archiveFullAtTheEnd;
        g_pMainWnd.Close();
        archive.Stop();
        EXPECT_EQ(archive->ExitCode(), archiveFullAtTheEnd ? 1 : 0);
        EXPECT_EQ(ArchiveFileAt(runDir), Numbered(0, archiveFullAtTheEnd ? 3 : 4));
        EXPECT_EQ(currentFile(), archiveFullAtTheEnd ? Numbered(11, 12) : Numbered(11, 13));
        EXPECT_EQ(runDir.FileNames(), (Strings{"archive.tw", "current.tw"}));
    }
}

// archive.tw leads to a file elsewhere: the write-through and the end
// step's save both land there, and the link stays a link.
TEST_F(WorkerThreadsTest, ASymlinkedArchiveIsWrittenWhereTheLinkLeadsAndStaysALink)
{
    TempDir elsewhere;
    CMyArchive earlier;
    earlier.links.Add(Numbered(0));
    ASSERT_FALSE(SaveArchiveFile(elsewhere.File("real.tw"), earlier));
    std::filesystem::create_symlink(elsewhere.File("real.tw"), dir.File("archive.tw"));

    auto archive = StartArchive();
    archive->PostThreadMessage(BatchOf(1));
    EXPECT_TRUE(ProcessEventsUntil([&] { return ArchiveFileAt(elsewhere, "real.tw") == Numbered(0, 2); }));
    archive->PostThreadMessage(BatchOf(2));
    archive.Stop();

    EXPECT_EQ(archive->ExitCode(), 0);
    EXPECT_EQ(ArchiveFileAt(elsewhere, "real.tw"), Numbered(0, 3));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("archive.tw")));
    EXPECT_EQ(dir.FileNames(), Strings{"archive.tw"});
    EXPECT_EQ(elsewhere.FileNames(), Strings{"real.tw"});
}

}  // namespace
