#include "framework/clock.h"
#include "literal_tracker.h"
#include "workers/link_tracker.h"
#include "workers/my_archive.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const std::string kBase = "http://news.test/";
constexpr int kPageLinks = 10'000;
constexpr int kArchiveLinks = 1'000'000;

LinkItem PageLink(int n)
{
    return LinkItem{"/section/" + std::to_string(n % 37) + "/story-" + std::to_string(n) + ".htm",
                    "Headline number " + std::to_string(n) + " about something that happened today"};
}

// 10,000 links tracked; the next page keeps 9,000 of them and brings 1,000 new.
CLinkArray FirstPage()
{
    CLinkArray page;
    for (int n = 0; n < kPageLinks; ++n)
        page.Add(PageLink(n));
    return page;
}

CLinkArray NextPage()
{
    CLinkArray page;
    for (int n = kPageLinks / 10; n < kPageLinks + kPageLinks / 10; ++n)
        page.Add(PageLink(n));
    return page;
}

template <class Tracker>
void Reconcile(benchmark::State& state)
{
    Tracker tracked(kBase, [] { return std::int64_t{1'000'000'000}; });
    tracked.TakePage(FirstPage());
    const CLinkArray next = NextPage();
    for (auto _ : state) {
        state.PauseTiming();
        Tracker tracker = tracked;
        CLinkArray page = next;
        state.ResumeTiming();
        tracker.TakePage(std::move(page));
        benchmark::DoNotOptimize(tracker.Links().GetSize());
        state.PauseTiming();
        {
            Tracker gone = std::move(tracker);
        }
        state.ResumeTiming();
    }
}

void BM_Reconcile_Indexed(benchmark::State& state) { Reconcile<LinkTracker>(state); }
void BM_Reconcile_LinearScans(benchmark::State& state) { Reconcile<LiteralTracker>(state); }
BENCHMARK(BM_Reconcile_Indexed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reconcile_LinearScans)->Unit(benchmark::kMillisecond)->Iterations(3);

class ArchiveFixture {
public:
    ArchiveFixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidewick-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_dir = pattern + "/";
        for (int n = 0; n < kArchiveLinks; ++n) {
            LinkItem link = PageLink(n);
            link.url = kBase + link.url.substr(1);
            link.gone = static_cast<std::uint8_t>(n % 2);
            link.state = LINK_ARCHIVE_PENDING;
            link.firstSeen = 1'100'000'000 + n;
            archive.links.Add(link);
        }
        if (SaveArchiveFile(ArchivePath(), archive))
            std::abort();
        fileSize = std::filesystem::file_size(ArchivePath());
        plainBytes.assign(fileSize, 'x');
    }
    ~ArchiveFixture() { std::filesystem::remove_all(m_dir); }

    std::string ArchivePath() const { return m_dir + "archive.tw"; }
    std::string PlainPath() const { return m_dir + "plain.bin"; }

    CMyArchive archive;
    std::uint64_t fileSize = 0;
    std::string plainBytes;

private:
    std::string m_dir;
};

ArchiveFixture& Archive()
{
    static ArchiveFixture fixture;
    return fixture;
}

void BM_SaveArchive(benchmark::State& state)
{
    ArchiveFixture& fixture = Archive();
    for (auto _ : state) {
        if (SaveArchiveFile(fixture.ArchivePath(), fixture.archive))
            state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.fileSize));
}

// The same bytes, written and flushed to disk like the archive is.
void BM_PlainWrite(benchmark::State& state)
{
    ArchiveFixture& fixture = Archive();
    for (auto _ : state) {
        const int fd = ::open(fixture.PlainPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const char* data = fixture.plainBytes.data();
        std::size_t left = fixture.plainBytes.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, data, left);
            if (written <= 0)
                break;
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        ::fsync(fd);
        ::close(fd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.fileSize));
}

void BM_LoadArchive(benchmark::State& state)
{
    ArchiveFixture& fixture = Archive();
    for (auto _ : state) {
        auto loaded = std::make_unique<CMyArchive>();
        LoadArchiveFile(fixture.ArchivePath(), *loaded);
        if (loaded->links.GetSize() != kArchiveLinks)
            state.SkipWithError("load incomplete");
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.fileSize));
}

void BM_PlainRead(benchmark::State& state)
{
    ArchiveFixture& fixture = Archive();
    for (auto _ : state) {
        std::string bytes(fixture.fileSize, '\0');
        const int fd = ::open(fixture.ArchivePath().c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got <= 0)
                break;
            done += static_cast<std::size_t>(got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.fileSize));
}

BENCHMARK(BM_SaveArchive)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadArchive)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->Iterations(3);

// Keeps each benchmark's seconds per iteration for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Plain tables: the command line's colour flag reaches only the
    // library's own reporter.
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};

double MegabytesPerSecond(std::uint64_t bytes, double seconds)
{
    return static_cast<double>(bytes) / 1e6 / seconds;
}

// Heap bytes in use, the large blocks that malloc maps on their own included.
std::size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Heap bytes held by a loaded archive, per link.
double BytesPerArchivedLink()
{
    const std::size_t before = HeapInUse();
    auto loaded = std::make_unique<CMyArchive>();
    LoadArchiveFile(Archive().ArchivePath(), *loaded);
    const std::size_t after = HeapInUse();
    return static_cast<double>(after - before) / loaded->links.GetSize();
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto& s = reporter.seconds;

    if (s.count("BM_Reconcile_Indexed") && s.count("BM_Reconcile_LinearScans"))
        std::printf("reconcile a %d-link page against %d tracked links: indexed %.2f ms, linear scans %.1f ms, "
                    "%.0fx faster\n",
                    kPageLinks, kPageLinks, s["BM_Reconcile_Indexed"] * 1e3, s["BM_Reconcile_LinearScans"] * 1e3,
                    s["BM_Reconcile_LinearScans"] / s["BM_Reconcile_Indexed"]);
    if (s.count("BM_SaveArchive") && s.count("BM_PlainWrite")) {
        const std::uint64_t bytes = Archive().fileSize;
        std::printf("save %d records (%.1f MB): archive %.0f MB/s, plain write %.0f MB/s, ratio %.2f\n", kArchiveLinks,
                    bytes / 1e6, MegabytesPerSecond(bytes, s["BM_SaveArchive"]),
                    MegabytesPerSecond(bytes, s["BM_PlainWrite"]), s["BM_PlainWrite"] / s["BM_SaveArchive"]);
    }
    if (s.count("BM_LoadArchive") && s.count("BM_PlainRead")) {
        const std::uint64_t bytes = Archive().fileSize;
        std::printf("load %d records (%.1f MB): archive %.0f MB/s, plain read %.0f MB/s, ratio %.2f\n", kArchiveLinks,
                    bytes / 1e6, MegabytesPerSecond(bytes, s["BM_LoadArchive"]),
                    MegabytesPerSecond(bytes, s["BM_PlainRead"]), s["BM_PlainRead"] / s["BM_LoadArchive"]);
        std::printf("memory per archived link: %.0f bytes (the file: %.0f bytes per record)\n", BytesPerArchivedLink(),
                    static_cast<double>(bytes) / kArchiveLinks);
    }
    benchmark::Shutdown();
    return 0;
}
