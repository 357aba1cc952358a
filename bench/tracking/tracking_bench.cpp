/*
 * Measures two page trackers against each other and archive saving, appending and loading beside
 * plain file access, then prints the ratios. Both trackers run through one template, which times a
 * second page on a copy of a tracker that holds the first. The archive benchmarks share a
 * million-link fixture, built on first use. main runs everything through RatioReporter, which
 * keeps seconds per iteration by function name for the summary, while the paired save and plain
 * write times travel through Turns().
 */
#include "framework/clock.h"
#include "literal_tracker.h"
#include "model/archive_format.h"
#include "model/link_tracker.h"
#include "plain_write.h"
#include "workers/archive_file.h"

#include <benchmark/benchmark.h>

#include <chrono>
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
constexpr int kBatchLinks = 100;

// The number alone decides the link, so pages overlap exactly where their number ranges do. Number
// 40 gives /section/3/story-40.htm, as 40 % 37 is 3.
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

// Numbers 1,000 to 10,999: those up to 9,999 were on the first page, the last 1,000 are new, and 0
// to 999 have dropped out.
CLinkArray NextPage()
{
    CLinkArray page;
    for (int n = kPageLinks / 10; n < kPageLinks + kPageLinks / 10; ++n)
        page.Add(PageLink(n));
    return page;
}

// Times TakePage on the second page. It changes the tracker and consumes the page, so each
// iteration gets fresh copies of both, made while the timer is paused.
template <class Tracker>
void Reconcile(benchmark::State& state)
{
    // A fixed clock gives every iteration the same time to work with.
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
            // Moving the tracker into this inner scope frees what it holds while the timer is
            // paused; at the end of the iteration that would be timed.
            Tracker gone = std::move(tracker);
        }
        state.ResumeTiming();
    }
}

void BM_Reconcile_Indexed(benchmark::State& state)
{
    Reconcile<LinkTracker>(state);
}
void BM_Reconcile_LinearScans(benchmark::State& state)
{
    Reconcile<LiteralTracker>(state);
}
BENCHMARK(BM_Reconcile_Indexed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reconcile_LinearScans)->Unit(benchmark::kMillisecond)->Iterations(3);

// A million links in memory and the same links saved to a file, in a directory of their own that
// goes with the fixture. A directory or file that cannot be made aborts the run, since nothing
// could be measured without it.
class ArchiveFixture {
public:
    ArchiveFixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidewick-bench-XXXXXX").string();
        // mkdtemp replaces the X's in place, so afterwards pattern holds the directory's real
        // name.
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
        // A result that tests true means failure, here and in BM_SaveArchive.
        if (SaveArchiveFile(ArchivePath(), archive))
            std::abort();
        fileSize = std::filesystem::file_size(ArchivePath());
        // As many bytes as the archive file has, so that the save and the plain write can be
        // compared by time alone.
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

// Built on the first call, so a run filtered down to the reconcile benchmarks never pays for it;
// destroyed at program exit, which removes the directory. The benchmarks call it before their
// loops, keeping the construction out of the timing.
ArchiveFixture& Archive()
{
    static ArchiveFixture fixture;
    return fixture;
}

// Seconds per save and per plain write, taken in turns.
struct SaveTurns {
    double save = 0;
    double plain = 0;
};

// Carries the averages from BM_SaveArchive to main; both are zero until that benchmark has run.
SaveTurns& Turns()
{
    static SaveTurns turns;
    return turns;
}

// Saves and plain writes take turns, so a disk that other work shares slows
// both alike; each iteration's time is the save's alone.
void BM_SaveArchive(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    ArchiveFixture& fixture = Archive();
    double save = 0;
    double plain = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (SaveArchiveFile(fixture.ArchivePath(), fixture.archive))
            state.SkipWithError("save failed");
        const auto saved = Clock::now();
        // The same bytes as the archive, written and flushed to disk like it
        // is.
        PlainWrite(fixture.PlainPath(), fixture.plainBytes);
        const auto written = Clock::now();
        const double seconds = std::chrono::duration<double>(saved - start).count();
        state.SetIterationTime(seconds);
        save += seconds;
        plain += std::chrono::duration<double>(written - saved).count();
    }
    Turns() = {save / static_cast<double>(state.iterations()), plain / static_cast<double>(state.iterations())};
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.fileSize));
}

// The write-through of one batch of 100 links into the million-record
// file: appended, flushed, counted in place, flushed again; its cost does not
// grow with the archive.
void BM_AppendBatch(benchmark::State& state)
{
    ArchiveFixture& fixture = Archive();
    const std::string path = fixture.ArchivePath() + ".appended";
    // Batches go into a copy, because BM_LoadArchive expects the fixture's file to keep exactly
    // kArchiveLinks records.
    std::filesystem::copy_file(fixture.ArchivePath(), path, std::filesystem::copy_options::overwrite_existing);
    CMyArchive running;
    CMyArchiveFile file(path);
    if (file.Load(running).outcome != ArchiveLoad::Outcome::Whole)
        state.SkipWithError("load incomplete");
    // Numbering goes on where the fixture stopped and never restarts, so each batch is new:
    // 1,000,000 to 1,000,099 first, then 1,000,100 onwards.
    int next = kArchiveLinks;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < kBatchLinks; ++i)
            running.links.Add(PageLink(next++));
        state.ResumeTiming();
        if (file.Update(running))
            state.SkipWithError("append failed");
    }
    std::filesystem::remove(path);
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
        // Freed while the timer is paused, so that only allocating and loading count, not tearing
        // down a million links.
        loaded.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.fileSize));
}

// The baseline for BM_LoadArchive: the same file read into one buffer, whose allocation and zero
// filling are timed as well.
void BM_PlainRead(benchmark::State& state)
{
    ArchiveFixture& fixture = Archive();
    for (auto _ : state) {
        std::string bytes(fixture.fileSize, '\0');
        const int fd = ::open(fixture.ArchivePath().c_str(), O_RDONLY | O_CLOEXEC);
        std::size_t done = 0;
        // read may return less than was asked for, so it is repeated from where it stopped until
        // the buffer is full, the file ends or an error comes.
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

// With manual time the library counts what SetIterationTime was given; measuring the loop itself
// would include the plain writes.
BENCHMARK(BM_SaveArchive)->Unit(benchmark::kMillisecond)->Iterations(8)->UseManualTime();
BENCHMARK(BM_AppendBatch)->Unit(benchmark::kMillisecond)->Iterations(20);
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
            // The accumulated time is the total over all iterations. Aggregates such as means are
            // passed over, and function_name lacks suffixes like the iteration count, so main can
            // look up the bare name. With repetitions the last one stays.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.run_name.function_name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> seconds;
};

// Megabytes of 1,000,000 bytes: 150,000,000 bytes in 0.5 seconds give 300.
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
    // The fixture must exist by now, as it does once BM_LoadArchive has run; if it were built
    // between the two readings, its own heap would be counted too.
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
    // A command-line filter can leave benchmarks out, so count is asked before a summary reads its
    // own entries; operator[] would insert a zero for a missing one.
    auto& s = reporter.seconds;

    if (s.count("BM_Reconcile_Indexed") && s.count("BM_Reconcile_LinearScans"))
        std::printf("reconcile a %d-link page against %d tracked links: indexed %.2f ms, linear scans %.1f ms, "
                    "%.0fx faster\n",
                    kPageLinks, kPageLinks, s["BM_Reconcile_Indexed"] * 1e3, s["BM_Reconcile_LinearScans"] * 1e3,
                    s["BM_Reconcile_LinearScans"] / s["BM_Reconcile_Indexed"]);
    if (s.count("BM_SaveArchive")) {
        const std::uint64_t bytes = Archive().fileSize;
        const SaveTurns& turns = Turns();
        // Both wrote the same number of bytes, so plain time over save time is the archive's share
        // of plain speed: 0.5 s against 1.0 s gives 0.50.
        std::printf("save %d records (%.1f MB): archive %.0f MB/s, plain write %.0f MB/s, in turns, ratio %.2f\n",
                    kArchiveLinks, bytes / 1e6, MegabytesPerSecond(bytes, turns.save),
                    MegabytesPerSecond(bytes, turns.plain), turns.plain / turns.save);
    }
    if (s.count("BM_AppendBatch"))
        std::printf("write-through of a %d-link batch into the %d-record file: %.2f ms (the whole save: %.0f ms)\n",
                    kBatchLinks, kArchiveLinks, s["BM_AppendBatch"] * 1e3, Turns().save * 1e3);
    if (s.count("BM_LoadArchive") && s.count("BM_PlainRead")) {
        const std::uint64_t bytes = Archive().fileSize;
        // The ratio is again plain time over archive time, so 1.00 would mean loading is as fast
        // as just reading the bytes.
        std::printf("load %d records (%.1f MB): archive %.0f MB/s, plain read %.0f MB/s, ratio %.2f\n", kArchiveLinks,
                    bytes / 1e6, MegabytesPerSecond(bytes, s["BM_LoadArchive"]),
                    MegabytesPerSecond(bytes, s["BM_PlainRead"]), s["BM_PlainRead"] / s["BM_LoadArchive"]);
        std::printf("memory per archived link: %.0f bytes (the file: %.0f bytes per record)\n", BytesPerArchivedLink(),
                    static_cast<double>(bytes) / kArchiveLinks);
    }
    benchmark::Shutdown();
    return 0;
}
