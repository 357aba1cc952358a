/*
 * Times the link extractors on generated pages and prints how they compare. main registers
 * ExtractLinks for every page and the other two for the first page only, then runs them through
 * RecordingReporter, which prints as usual and keeps the times by name. Once the run is over, main
 * looks the same names up again, so a name changed at registration has to change there too.
 */
#include "extraction_oracle.h"
#include "gumbo_links.h"
#include "net/extract_links.h"
#include "pages.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Throughput of ExtractLinks beside gumbo-parser and the plain algorithm on
// the same pages, then the two ratios that matter: gumbo's time over ours on
// the front page, and on each hostile page our cost per byte over our cost
// per byte on the front page.

namespace {

struct Page {
    const char* name;
    std::string text;
};

const std::vector<Page>& Pages()
{
    // The front page has to stay first: main takes it as the baseline and treats every page after
    // it as hostile.
    static const std::vector<Page> pages = {
        {"front_page", FrontPage()},
        {"unclosed_anchors", UnclosedAnchorsPage()},
        {"one_closing_tag", OneClosingTagPage()},
        {"tag_run", TagRunPage()},
    };
    return pages;
}

void RunOurs(benchmark::State& state, const std::string& page)
{
    for (auto _ : state) {
        // A new array in each pass, so every iteration fills an empty one, and its construction
        // and destruction are part of the time.
        CLinkArray links;
        ExtractLinks(page, links);
        benchmark::DoNotOptimize(links);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void RunGumbo(benchmark::State& state, const std::string& page)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(GumboLinks(page));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void RunPlain(benchmark::State& state, const std::string& page)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LimitedOracleLinks(page));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

// Keeps each run's CPU time per iteration by name: on a shared machine
// it shifts less than the wall-clock time.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // The library gives this time per iteration in the benchmark's own unit. All are
            // registered in milliseconds, so 12 becomes 0.012 s; another unit would need another
            // factor.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_seconds[run.benchmark_name()] = run.GetAdjustedCPUTime() * 1e-3;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double Seconds(const std::string& name) const
    {
        // A benchmark that was filtered out or failed gives 0, and main prints no ratio for it.
        const auto found = m_seconds.find(name);
        return found == m_seconds.end() ? 0.0 : found->second;
    }

private:
    std::map<std::string, double> m_seconds;
};

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<Page>& pages = Pages();
    for (const Page& page : pages) {
        benchmark::RegisterBenchmark((std::string("ours/") + page.name).c_str(), RunOurs, page.text)
            ->Unit(benchmark::kMillisecond);
    }
    const Page& front = pages.front();
    benchmark::RegisterBenchmark((std::string("gumbo/") + front.name).c_str(), RunGumbo, front.text)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("plain/") + front.name).c_str(), RunPlain, front.text)
        ->Unit(benchmark::kMillisecond);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    CLinkArray frontLinks;
    ExtractLinks(front.text, frontLinks);
    std::printf("\nfront page: %zu bytes, %d links\n", front.text.size(), frontLinks.GetSize());

    const double ours = reporter.Seconds(std::string("ours/") + front.name);
    const double gumbo = reporter.Seconds(std::string("gumbo/") + front.name);
    if (ours > 0 && gumbo > 0)
        std::printf("gumbo time / our time on the front page: %.1f (target at least 10)\n", gumbo / ours);
    // Stays 0 if the front page was not run, and the test below then avoids dividing by it. With
    // 10 ms for 1,000,000 bytes here and 40 ms for 2,000,000 bytes on a hostile page, the ratio
    // printed is 2.00.
    const double frontPerByte = ours / static_cast<double>(front.text.size());
    for (std::size_t i = 1; i < pages.size(); ++i) {
        const double hostile = reporter.Seconds(std::string("ours/") + pages[i].name);
        if (hostile > 0 && frontPerByte > 0) {
            std::printf("cost per byte, %s / front page: %.2f (target at most 3)\n", pages[i].name,
                        hostile / static_cast<double>(pages[i].text.size()) / frontPerByte);
        }
    }
    return 0;
}
