/*
 * Times an export of a million rows as CSV and as HTML against a plain write of the same bytes.
 * Both benchmarks go through ExportAndPlainWrite, which shares one fixture, built on first use,
 * and leaves its mean times in a map keyed by format. After the run, main reads that map to print
 * one summary line per format, so the benchmarks must finish before the loop over it.
 */
#include "archive_links.h"
#include "model/archive_export.h"
#include "model/mapped_archive.h"
#include "plain_write.h"
#include "support/temp_dir.h"
#include "ui/archive_list_model.h"
#include "workers/archive_file.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

// "Export Archive…" of a million rows, newest first as the list shows
// them, through the list's model as the window reads them, written through
// the atomic writer; each export followed by a plain write of the same
// bytes (write, fsync), in turns, so that a disk that other work shares
// slows both alike.

namespace {

constexpr int kMillion = 1'000'000;

struct ExportFixture {
    // The rows read from a mapped archive file, as the window reads them.
    ExportFixture()
    {
        CMyArchive archive;
        archive.links = ArchiveLinks(kMillion);
        const std::string path = dir.File("archive.tw");
        std::error_code error = SaveArchiveFile(path, archive);
        // One error variable serves both steps: the mapping is tried only if the save worked, and
        // the message below reports whichever of them failed.
        if (!error)
            mapped.Map(path, error);
        if (error)
            std::fprintf(stderr, "archive_export: cannot make %s: %s\n", path.c_str(), error.message().c_str());
        rows.Replace(ArchiveSnapshot(mapped.Shared(), nullptr));
    }

    static std::string ExportName(ExportFormat format)
    {
        return format == ExportFormat::Csv ? "archive.csv" : "archive.html";
    }

    ExportRowAt RowAt() const
    {
        // The callable owns the reader through a shared pointer, so the reader outlives this call
        // and copies of the callable share it.
        auto reader = std::make_shared<ArchiveListModel::RowReader>(rows);
        return [reader](std::size_t row) {
            const ArchiveListModel::Row shown = reader->At(static_cast<int>(row));
            return ExportRow{shown.headlineAsRead, shown.address, shown.firstSeen};
        };
    }

    // The order matters: members are destroyed in reverse, so the rows go before the mapping, and
    // the mapping before the directory that holds its file.
    TempDir dir;
    MappedArchive mapped;
    ArchiveListModel rows;
};

ExportFixture& Fixture()
{
    static ExportFixture fixture;
    return fixture;
}

struct Turns {
    // Sums of seconds while the loop runs, divided into means per iteration after it.
    double exported = 0;
    double plain = 0;
    std::size_t bytes = 0;
};

std::map<ExportFormat, Turns>& TurnsByFormat()
{
    static std::map<ExportFormat, Turns> turns;
    return turns;
}

void ExportAndPlainWrite(benchmark::State& state, ExportFormat format)
{
    using Clock = std::chrono::steady_clock;
    ExportFixture& fixture = Fixture();
    const std::string name = ExportFixture::ExportName(format);
    const std::string path = fixture.dir.File(name);
    // An untimed export first: it shows that the export works and supplies the bytes that the
    // plain write repeats.
    if (ExportArchive(path, format, kMillion, fixture.RowAt())) {
        state.SkipWithError("the export failed");
        return;
    }
    const std::string bytes = fixture.dir.Read(name);
    Turns turns{0, 0, bytes.size()};
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::error_code error = ExportArchive(path, format, kMillion, fixture.RowAt());
        const auto exported = Clock::now();
        const bool plain = PlainWrite(fixture.dir.File("plain.bin"), bytes);
        const auto written = Clock::now();
        if (error || !plain) {
            state.SkipWithError("a write failed");
            break;
        }
        // Only the export counts as the iteration's time; the plain write starts after the
        // `exported` reading and goes into its own sum.
        const double seconds = std::chrono::duration<double>(exported - start).count();
        state.SetIterationTime(seconds);
        turns.exported += seconds;
        turns.plain += std::chrono::duration<double>(written - exported).count();
    }
    turns.exported /= static_cast<double>(state.iterations());
    turns.plain /= static_cast<double>(state.iterations());
    TurnsByFormat()[format] = turns;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_ExportCsv(benchmark::State& state)
{
    ExportAndPlainWrite(state, ExportFormat::Csv);
}
void BM_ExportHtml(benchmark::State& state)
{
    ExportAndPlainWrite(state, ExportFormat::Html);
}
// Manual time makes the library report what SetIterationTime was given, not the whole loop body.
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [format, turns] : TurnsByFormat()) {
        // Without both times there is no ratio to print, and this keeps the division below from a
        // zero divisor.
        if (turns.exported <= 0 || turns.plain <= 0)
            continue;
        // Means of 1.5 s and 0.5 s print as 1500 ms, "met", 500 ms and ratio 3.00.
        std::printf("export of %d rows as %s (%.1f MB): %.0f ms (target under 3 s: %s), plain write of the same "
                    "bytes %.0f ms, in turns, ratio %.2f\n",
                    kMillion, format == ExportFormat::Csv ? "CSV" : "an HTML page",
                    static_cast<double>(turns.bytes) / 1e6, turns.exported * 1e3, turns.exported < 3 ? "met" : "missed",
                    turns.plain * 1e3, turns.exported / turns.plain);
    }
    benchmark::Shutdown();
    return 0;
}
