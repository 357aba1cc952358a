#include "archive_links.h"
#include "model/archive_export.h"
#include "ui/archive_list_model.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

// "Export Archive…" of a million rows, newest first as the list shows
// them, through the list's model as the window reads them, written through
// the atomic writer; each export followed by a plain write of the same
// bytes (write, fsync), in turns, so that a disk that other work shares
// slows both alike.

namespace {

constexpr int kMillion = 1'000'000;

class ExportFixture {
public:
    ExportFixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tidewick-export-bench-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        m_dir = pattern + "/";
        rows.Replace(ArchiveLinks(kMillion));
    }
    ~ExportFixture() { std::filesystem::remove_all(m_dir); }
    ExportFixture(const ExportFixture&) = delete;
    ExportFixture& operator=(const ExportFixture&) = delete;

    std::string ExportPath(ExportFormat format) const
    {
        return m_dir + (format == ExportFormat::Csv ? "archive.csv" : "archive.html");
    }
    std::string PlainPath() const { return m_dir + "plain.bin"; }

    ExportRowAt RowAt() const
    {
        return [this](std::size_t row) {
            const int shown = static_cast<int>(row);
            return ExportRow{rows.Headline(shown), rows.Address(shown), rows.FirstSeen(shown)};
        };
    }

    ArchiveListModel rows;

private:
    std::string m_dir;
};

ExportFixture& Fixture()
{
    static ExportFixture fixture;
    return fixture;
}

std::string FileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Written and flushed to disk as plainly as a file can be.
bool PlainWrite(const std::string& path, const std::string& bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written <= 0)
            break;
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    const bool whole = left == 0 && ::fsync(fd) == 0;
    return ::close(fd) == 0 && whole;
}

struct Turns {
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
    const std::string path = fixture.ExportPath(format);
    if (ExportArchive(path, format, kMillion, fixture.RowAt())) {
        state.SkipWithError("the export failed");
        return;
    }
    const std::string bytes = FileBytes(path);
    Turns turns{0, 0, bytes.size()};
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::error_code error = ExportArchive(path, format, kMillion, fixture.RowAt());
        const auto exported = Clock::now();
        const bool plain = PlainWrite(fixture.PlainPath(), bytes);
        const auto written = Clock::now();
        if (error || !plain) {
            state.SkipWithError("a write failed");
            break;
        }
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

void BM_ExportCsv(benchmark::State& state) { ExportAndPlainWrite(state, ExportFormat::Csv); }
void BM_ExportHtml(benchmark::State& state) { ExportAndPlainWrite(state, ExportFormat::Html); }
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond)->Iterations(5)->UseManualTime();

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::ConsoleReporter reporter(benchmark::ConsoleReporter::OO_Tabular);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [format, turns] : TurnsByFormat()) {
        if (turns.exported <= 0 || turns.plain <= 0)
            continue;
        std::printf("export of %d rows as %s (%.1f MB): %.0f ms (target under 3 s: %s), plain write of the same "
                    "bytes %.0f ms, in turns, ratio %.2f\n",
                    kMillion, format == ExportFormat::Csv ? "CSV" : "an HTML page",
                    static_cast<double>(turns.bytes) / 1e6, turns.exported * 1e3,
                    turns.exported < 3 ? "met" : "missed", turns.plain * 1e3, turns.exported / turns.plain);
    }
    benchmark::Shutdown();
    return 0;
}
