#include "archive_links.h"
#include "common/messages.h"
#include "dialog_templates.h"
#include "framework/widgets/flat_list_view.h"
#include "main_window_harness.h"
#include "model/case_folding.h"
#include "model/mapped_archive.h"
#include "support/temp_dir.h"
#include "ui/archive_list_model.h"
#include "workers/archive_file.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

// The main window's archive list taking a whole archive from
// WM_SHOW_ARCHIVE and staying usable with a million rows, beside the list it
// replaces: a tree widget given one item at the top per link. Both take the
// same links, oldest first, and show them newest first; the list reads
// them from an archive file, mapped, as the archive worker sends them. Then
// the Archive tab's search, keystroke by keystroke, beside a plain
// QString::contains scan of the same links' headlines and addresses and a
// memmem scan of the same texts folded once, and a click on each column's
// heading, beside a plain sort of the same headlines.

namespace {

constexpr int kMillion = 1'000'000;
constexpr int kOurSmallCount = 100'000;
// The tree widget's counts; its time for a million is extrapolated from the
// largest of them, and also measured to check the extrapolation.
constexpr int kPeerCounts[] = {10'000, 20'000, 50'000};

// Built on the first call and shared from then on, with the oldest link at index 0. main makes
// that first call before any benchmark runs, so generating the links falls into no measurement.
const CLinkArray& Archive()
{
    static const CLinkArray links = ArchiveLinks(kMillion);
    return links;
}

// The `count` oldest links of the archive, from an archive file of their
// own, written and mapped once.
std::unique_ptr<ArchiveSnapshot> OldestLinks(int count)
{
    static TempDir dir;
    static std::map<int, MappedArchive> mapped;
    auto [file, made] = mapped.try_emplace(count);
    if (made) {
        CMyArchive archive;
        archive.links.SetSize(count);
        for (int n = 0; n < count; ++n)
            archive.links[n] = Archive()[n];
        const std::string path = dir.File("archive-" + std::to_string(count) + ".tw");
        std::error_code error = SaveArchiveFile(path, archive);
        if (!error)
            file->second.Map(path, error);
        if (error)
            std::fprintf(stderr, "archive_list: cannot make %s: %s\n", path.c_str(), error.message().c_str());
    }
    return std::make_unique<ArchiveSnapshot>(file->second.Shared(), nullptr);
}

QString Shown(const std::string& headline)
{
    return QString::fromUtf8(headline.data(), static_cast<qsizetype>(headline.size()));
}

void CountLinks(benchmark::State& state, int count)
{
    state.counters["per_link"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The list shows the `count` oldest links of the archive, newest first.
bool ShowsNewestFirst(const FlatListView& list, int count)
{
    const QAbstractItemModel& rows = *list.model();
    return rows.rowCount() == count
           && InsideIsolation(rows.index(0, 0).data().toString()) == Shown(Archive()[count - 1].headline)
           && InsideIsolation(rows.index(count - 1, 0).data().toString()) == Shown(Archive()[0].headline);
}

// As on opening the Archive tab: the list says "Loading Archive..." until
// the archive worker's answer arrives.
void OpenArchiveTab(MainWindowHarness& window)
{
    // Going to the other tab first makes the next call a real change even when the Archive tab is
    // already open.
    window.SelectTab(0);
    window.SelectTab(1);
    window.Settle();
}

void ShowArchive(benchmark::State& state, MainWindowHarness& window)
{
    const int count = static_cast<int>(state.range(0));
    FlatListView& list = window.ArchiveList();
    for (auto _ : state) {
        state.PauseTiming();
        OpenArchiveTab(window);
        std::unique_ptr<ArchiveSnapshot> links = OldestLinks(count);
        state.ResumeTiming();

        window.Post<msg::ShowArchive>(std::move(links));
        list.viewport()->repaint();

        state.PauseTiming();
        const bool shown = ShowsNewestFirst(list, count);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the archive list does not show the archive newest first");
            break;
        }
    }
    CountLinks(state, count);
}

// The later steps start from the list showing the whole million.
FlatListView& ListWithAMillion(MainWindowHarness& window)
{
    FlatListView& list = window.ArchiveList();
    if (!list.isVisible() || list.model()->rowCount() != kMillion) {
        OpenArchiveTab(window);
        window.Post<msg::ShowArchive>(OldestLinks(kMillion));
    }
    list.clearSelection();
    list.scrollToTop();
    list.viewport()->repaint();
    return list;
}

void ScrollToBottom(benchmark::State& state, MainWindowHarness& window)
{
    FlatListView& list = ListWithAMillion(window);
    for (auto _ : state) {
        state.PauseTiming();
        list.scrollToTop();
        list.viewport()->repaint();
        state.ResumeTiming();

        list.scrollToBottom();
        list.viewport()->repaint();
    }
    const QRect oldest = list.visualRect(list.model()->index(kMillion - 1, 0));
    if (!list.viewport()->rect().intersects(oldest))
        state.SkipWithError("the oldest link is not in view at the bottom");
}

void PageDown(benchmark::State& state, MainWindowHarness& window)
{
    FlatListView& list = ListWithAMillion(window);
    list.setCurrentIndex(list.model()->index(0, 0));
    for (auto _ : state) {
        QTest::keyClick(&list, Qt::Key_PageDown);
        list.viewport()->repaint();
    }
    if (list.currentIndex().row() <= 0)
        state.SkipWithError("page down did not move");
}

// Only the double-click itself: the press before it would make the row under
// the mouse the whole selection.
void DoubleClick(QWidget& viewport)
{
    const QPointF at(viewport.width() / 2.0, viewport.height() / 2.0);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, viewport.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
    QCoreApplication::sendEvent(&viewport, &doubleClick);
}

// Ctrl+A, then a double-click: the window asks the archive worker to open
// the first selected row, the newest link.
void SelectAllAndOpen(benchmark::State& state, MainWindowHarness& window)
{
    FlatListView& list = ListWithAMillion(window);
    const std::string& newest = Archive()[kMillion - 1].headline;
    for (auto _ : state) {
        state.PauseTiming();
        list.clearSelection();
        list.viewport()->repaint();
        const std::size_t requestsBefore = window.toArchive.size();
        state.ResumeTiming();

        QTest::keyClick(&list, Qt::Key_A, Qt::ControlModifier);
        list.viewport()->repaint();
        DoubleClick(*list.viewport());

        state.PauseTiming();
        const bool oneRequest = window.toArchive.size() == requestsBefore + 1;
        const auto* opened =
            oneRequest ? dynamic_cast<const StringPayload*>(window.toArchive.back().payload.get()) : nullptr;
        const bool openedNewest = oneRequest && window.toArchive.back().id == WM_OPEN_ARCHIVED && opened
                                  && opened->text == newest && list.selectionModel()->isRowSelected(kMillion - 1, {});
        state.ResumeTiming();
        if (!openedNewest) {
            state.SkipWithError("select all and double-click did not open the newest link");
            break;
        }
    }
}

// The window grows and shrinks by turns; its lists follow it.
void ResizeWindow(benchmark::State& state, MainWindowHarness& window)
{
    FlatListView& list = ListWithAMillion(window);
    QWidget& shown = window.Window();
    const QSize sizes[] = {shown.size(), shown.size() + QSize(160, 120)};
    shown.resize(sizes[0]);
    window.Settle();
    const int margin = shown.width() - list.width();
    std::size_t turn = 0;
    for (auto _ : state) {
        shown.resize(sizes[++turn % 2]);
        window.Settle();
        shown.repaint();
    }
    if (shown.size() != sizes[turn % 2] || shown.width() - list.width() != margin)
        state.SkipWithError("the archive list did not follow the window");
    shown.resize(sizes[0]);
    window.Settle();
}

// The list this model replaces: a tree widget set up like the window's
// list, one item inserted at the top for each link, then painted once.
void TreeWidgetInsertAtTop(benchmark::State& state, MainWindowHarness& window)
{
    const int count = static_cast<int>(state.range(0));
    const CLinkArray& links = Archive();
    const QSize size = window.ArchiveList().size();
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = std::make_unique<QTreeWidget>();
        tree->setColumnCount(1);
        tree->setHeaderLabels({QStringLiteral("Archive Links")});
        tree->setRootIsDecorated(false);
        tree->setUniformRowHeights(true);
        tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
        tree->resize(size);
        tree->show();
        window.Settle();
        state.ResumeTiming();

        for (int n = 0; n < count; ++n) {
            auto item = std::make_unique<QTreeWidgetItem>(QStringList{Shown(links[n].headline)});
            tree->insertTopLevelItem(0, item.release());
        }
        tree->viewport()->repaint();

        state.PauseTiming();
        const bool shown =
            tree->topLevelItemCount() == count && tree->topLevelItem(0)->text(0) == Shown(links[count - 1].headline);
        tree.reset();
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("the tree widget does not show the links newest first");
            break;
        }
    }
    CountLinks(state, count);
}

// A word typed letter by letter, each keystroke narrowing the one before,
// then a text beyond ASCII typed into an empty field at once.
struct Keystroke {
    QString before;
    QString after;
};

const std::vector<Keystroke>& Keystrokes()
{
    // Entries 0 to 6 type "harbour", from an empty field to "h" up to "harbou" to "harbour"; entry
    // 7 is the text beyond ASCII. The index is the benchmark's argument and the step in the
    // summary, so both follow a change made here.
    static const std::vector<Keystroke> keystrokes = [] {
        std::vector<Keystroke> typed;
        const QString word = QStringLiteral("harbour");
        for (qsizetype length = 1; length <= word.size(); ++length)
            typed.push_back({word.left(length - 1), word.left(length)});
        // The two escaped bytes are a capital U with diaeresis in UTF-8, in capitals so that a
        // match with the headlines' spelling needs case folding beyond ASCII. The escape ends at R
        // because that is no hex digit; a letter from A to F would be taken into it.
        typed.push_back({QString(), QString::fromUtf8("Z\xc3\x9cRICH")});
        return typed;
    }();
    return keystrokes;
}

const Keystroke& KeystrokeOf(const benchmark::State& state)
{
    // The argument is used unchecked, so these benchmarks may only be registered with indices into
    // Keystrokes().
    return Keystrokes()[static_cast<std::size_t>(state.range(0))];
}

// The search alone, in a model of its own that holds the same million links.
void SearchFilter(benchmark::State& state, ArchiveListModel& rows)
{
    const Keystroke& keystroke = KeystrokeOf(state);
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the model in the state before the keystroke with the clock stopped. Without it,
        // every pass after the first would search for the text already in place.
        rows.Search(keystroke.before);
        state.ResumeTiming();

        rows.Search(keystroke.after);
    }
    state.counters["found"] = rows.rowCount();
}

// Until the search typed has found its links, off the window's thread.
void WaitForTheSearch(const FlatListView& list)
{
    const auto& rows = dynamic_cast<const ArchiveListModel&>(*list.model());
    while (rows.SearchRuns())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
}

// Types `text` into the search field and waits for its rows, then paints
// the list and the search row with them.
void Type(QLineEdit& field, const QString& text, FlatListView& list, QWidget& row)
{
    field.setText(text);
    WaitForTheSearch(list);
    list.viewport()->repaint();
    row.repaint();
}

// The window's thread on one processor, beside a process that keeps that
// processor busy, as when another program shares its core; the search's
// own worker, started earlier, is left free to run elsewhere.
class SharedCore {
public:
    SharedCore()
    {
        cpu_set_t all;
        ::sched_getaffinity(0, sizeof all, &all);
        m_all = all;
        int cpu = 0;
        while (cpu < CPU_SETSIZE && !CPU_ISSET(cpu, &all))
            ++cpu;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpu, &one);
        m_busy = ::fork();
        if (m_busy == 0) {
            ::sched_setaffinity(0, sizeof one, &one);
            for (volatile unsigned spin = 0;; spin = spin + 1) {
            }
        }
        ::sched_setaffinity(0, sizeof one, &one);
    }
    ~SharedCore()
    {
        ::sched_setaffinity(0, sizeof m_all, &m_all);
        if (m_busy > 0) {
            ::kill(m_busy, SIGKILL);
            ::waitpid(m_busy, nullptr, 0);
        }
    }
    SharedCore(const SharedCore&) = delete;
    SharedCore& operator=(const SharedCore&) = delete;

private:
    cpu_set_t m_all;
    pid_t m_busy = -1;
};

// The keystroke in the window's field: the search, the list taking its new
// rows and the count, all painted; with `sharedCore`, the window's thread
// shares its processor with a busy process.
void TypeAndPaint(benchmark::State& state, MainWindowHarness& window, bool sharedCore)
{
    const Keystroke& keystroke = KeystrokeOf(state);
    FlatListView& list = ListWithAMillion(window);
    QLineEdit& field = *window.Window().findChild<QLineEdit*>(QStringLiteral("archiveSearch"));
    QWidget& row = *field.parentWidget();
    // A first long search starts the search worker, before any pinning.
    field.setText(QStringLiteral("e"));
    WaitForTheSearch(list);
    std::optional<SharedCore> shared;
    if (sharedCore)
        shared.emplace();
    for (auto _ : state) {
        state.PauseTiming();
        Type(field, keystroke.before, list, row);
        state.ResumeTiming();

        Type(field, keystroke.after, list, row);
    }
    shared.reset();
    state.counters["found"] = list.model()->rowCount();
    field.clear();
}

// The first keystroke after the tab was picked and its archive came: the
// search also makes the archive's readable headlines, on the search worker.
void FirstSearchPainted(benchmark::State& state, MainWindowHarness& window)
{
    const Keystroke& keystroke = KeystrokeOf(state);
    FlatListView& list = ListWithAMillion(window);
    QLineEdit& field = *window.Window().findChild<QLineEdit*>(QStringLiteral("archiveSearch"));
    QWidget& row = *field.parentWidget();
    for (auto _ : state) {
        state.PauseTiming();
        field.clear();
        OpenArchiveTab(window);
        window.Post<msg::ShowArchive>(OldestLinks(kMillion));
        list.viewport()->repaint();
        row.repaint();
        state.ResumeTiming();

        Type(field, keystroke.after, list, row);
    }
    state.counters["found"] = list.model()->rowCount();
    field.clear();
}

void SearchPainted(benchmark::State& state, MainWindowHarness& window)
{
    TypeAndPaint(state, window, false);
}

void SearchPaintedOnASharedCore(benchmark::State& state, MainWindowHarness& window)
{
    TypeAndPaint(state, window, true);
}

// The links as a plain search would hold them: each headline and address
// converted to a QString once, newest first.
const std::vector<std::pair<QString, QString>>& ConvertedLinks()
{
    // Converted once, on the first call, which the scan makes before its timed loop. The scan's
    // time is therefore searching alone, without the cost of decoding UTF-8.
    static const std::vector<std::pair<QString, QString>> converted = [] {
        std::vector<std::pair<QString, QString>> links;
        links.reserve(kMillion);
        for (int n = kMillion - 1; n >= 0; --n)
            links.emplace_back(Shown(Archive()[n].headline), Shown(Archive()[n].url));
        return links;
    }();
    return converted;
}

void QStringContainsScan(benchmark::State& state)
{
    // Only the text after the keystroke matters here: the scan keeps nothing from the step before
    // and goes through all the links each time.
    const QString& text = KeystrokeOf(state).after;
    const auto& links = ConvertedLinks();
    int found = 0;
    for (auto _ : state) {
        // Reset in each pass, or the count would grow with the number of iterations. A link whose
        // headline and address both match counts once.
        found = 0;
        for (const auto& [headline, address] : links) {
            if (headline.contains(text, Qt::CaseInsensitive) || address.contains(text, Qt::CaseInsensitive))
                ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}

// The fair anchor: each headline and address folded once beforehand (as
// UTF-8), the folded text found in them with memmem.
const std::vector<std::pair<std::string, std::string>>& FoldedLinks()
{
    static const std::vector<std::pair<std::string, std::string>> folded = [] {
        std::vector<std::pair<std::string, std::string>> links;
        links.reserve(kMillion);
        for (const auto& [headline, address] : ConvertedLinks())
            links.emplace_back(headline.toCaseFolded().toStdString(), address.toCaseFolded().toStdString());
        return links;
    }();
    return folded;
}

void FoldedMemmemScan(benchmark::State& state)
{
    const std::string text = KeystrokeOf(state).after.toCaseFolded().toStdString();
    const auto& links = FoldedLinks();
    const auto holds = [&text](const std::string& folded) {
        return text.empty() || ::memmem(folded.data(), folded.size(), text.data(), text.size()) != nullptr;
    };
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& [headline, address] : links) {
            if (holds(headline) || holds(address))
                ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = found;
}

// A click on a heading: the whole archive sorted by its column, in a model
// of its own, from the archive's order.
void SortModel(benchmark::State& state, ArchiveListModel& rows)
{
    const int column = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        rows.sort(-1, Qt::DescendingOrder);
        state.ResumeTiming();
        rows.sort(column, Qt::AscendingOrder);
    }
    rows.sort(-1, Qt::DescendingOrder);
}

// The click on the window's list: sorted, off the window's thread, the
// list taking its new rows, painted.
void SortPainted(benchmark::State& state, MainWindowHarness& window)
{
    const int column = static_cast<int>(state.range(0));
    FlatListView& list = ListWithAMillion(window);
    QHeaderView& header = *list.header();
    for (auto _ : state) {
        state.PauseTiming();
        header.setSortIndicator(-1, Qt::DescendingOrder);
        list.viewport()->repaint();
        state.ResumeTiming();

        header.setSortIndicator(column, Qt::AscendingOrder);
        WaitForTheSearch(list);
        list.viewport()->repaint();
    }
    const auto& rows = dynamic_cast<const ArchiveListModel&>(*list.model());
    const ArchiveListModel::Row first = rows.RowAt(0);
    const ArchiveListModel::Row last = rows.RowAt(rows.rowCount() - 1);
    const bool sorted = column == ArchiveListModel::HeadlineColumn ? CompareFolded(first.headline, last.headline) <= 0
                                                                   : first.firstSeen <= last.firstSeen;
    if (rows.rowCount() != kMillion || !sorted)
        state.SkipWithError("the list does not show the million links sorted");
    header.setSortIndicator(-1, Qt::DescendingOrder);
}

// The peer: the same headlines, converted to QString once, sorted by a
// plain std::sort with QString's case-insensitive comparison.
void QStringCompareSort(benchmark::State& state)
{
    const auto& links = ConvertedLinks();
    std::vector<const QString*> headlines;
    for (const auto& link : links)
        headlines.push_back(&link.first);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<const QString*> sorted = headlines;
        state.ResumeTiming();
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString* a, const QString* b) { return QString::compare(*a, *b, Qt::CaseInsensitive) < 0; });
        benchmark::DoNotOptimize(sorted.data());
    }
}

void RegisterSortBenchmarks(MainWindowHarness& window, ArchiveListModel& rows)
{
    using benchmark::RegisterBenchmark;
    const auto eachColumn = [](benchmark::internal::Benchmark* benchmark) {
        benchmark->Arg(ArchiveListModel::HeadlineColumn)
            ->Arg(ArchiveListModel::FirstSeenColumn)
            ->Iterations(3)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    eachColumn(RegisterBenchmark("BM_SortModel", SortModel, std::ref(rows)));
    eachColumn(RegisterBenchmark("BM_SortPainted", SortPainted, std::ref(window)));
    RegisterBenchmark("BM_QStringCompareSort", QStringCompareSort)
        ->Iterations(3)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

void RegisterSearchBenchmarks(MainWindowHarness& window, ArchiveListModel& rows)
{
    using benchmark::RegisterBenchmark;
    const auto eachKeystroke = [](benchmark::internal::Benchmark* benchmark) {
        for (std::size_t n = 0; n < Keystrokes().size(); ++n)
            benchmark->Arg(static_cast<int>(n));
        benchmark->UseRealTime()->Unit(benchmark::kMillisecond);
    };
    eachKeystroke(RegisterBenchmark("BM_SearchFilter", SearchFilter, std::ref(rows)));
    eachKeystroke(RegisterBenchmark("BM_SearchPainted", SearchPainted, std::ref(window)));
    eachKeystroke(RegisterBenchmark("BM_SearchPaintedOnASharedCore", SearchPaintedOnASharedCore, std::ref(window)));
    RegisterBenchmark("BM_FirstSearchPainted", FirstSearchPainted, std::ref(window))
        ->Arg(0)
        ->Arg(static_cast<int>(Keystrokes().size() - 1))
        ->Iterations(5)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    eachKeystroke(RegisterBenchmark("BM_QStringContainsScan", QStringContainsScan));
    eachKeystroke(RegisterBenchmark("BM_FoldedMemmemScan", FoldedMemmemScan));
}

void RegisterBenchmarks(MainWindowHarness& window)
{
    using benchmark::RegisterBenchmark;
    RegisterBenchmark("BM_ShowArchive", ShowArchive, std::ref(window))
        ->Arg(kOurSmallCount)
        ->Arg(kMillion)
        ->Iterations(5)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    RegisterBenchmark("BM_ScrollToBottom", ScrollToBottom, std::ref(window))
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    RegisterBenchmark("BM_PageDown", PageDown, std::ref(window))->UseRealTime()->Unit(benchmark::kMillisecond);
    RegisterBenchmark("BM_SelectAllAndOpen", SelectAllAndOpen, std::ref(window))
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    RegisterBenchmark("BM_ResizeWindow", ResizeWindow, std::ref(window))->UseRealTime()->Unit(benchmark::kMillisecond);
    auto* peer = RegisterBenchmark("BM_TreeWidgetInsertAtTop", TreeWidgetInsertAtTop, std::ref(window));
    for (const int count : kPeerCounts)
        peer->Arg(count);
    peer->UseRealTime()->Unit(benchmark::kMillisecond);
    RegisterBenchmark("BM_TreeWidgetInsertAtTop", TreeWidgetInsertAtTop, std::ref(window))
        ->Arg(kMillion)
        ->Iterations(2)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

// Keeps each benchmark's seconds per iteration, by name and argument. Plain
// tables without colour: the library's own flags reach only its own reporter.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            // Aggregates such as means, failed runs and runs without iterations are left out.
            // Their keys stay missing, which PrintSummary reads as a time of 0.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred)
                continue;
            // Built from the function name and arguments alone. The run's full name also carries
            // suffixes for fixed iterations and real time, so lookups would break whenever those
            // settings changed.
            const std::string key = Key(run.run_name.function_name, run.run_name.args);
            seconds[key] = run.real_accumulated_time / static_cast<double>(run.iterations);
            if (const auto counter = run.counters.find("found"); counter != run.counters.end())
                found[key] = counter->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Used both for storing and for looking up, so the two cannot drift apart: "BM_ShowArchive"
    // with 1000000 gives "BM_ShowArchive/1000000", and without an argument the name stands alone.
    static std::string Key(const std::string& name, const std::string& args = {})
    {
        return args.empty() ? name : name + "/" + args;
    }
    static std::string Key(const std::string& name, int arg) { return Key(name, std::to_string(arg)); }

    std::map<std::string, double> seconds;
    // The links a search found, by benchmark.
    std::map<std::string, double> found;
};

// Puts a comma wherever the digits still to come are a multiple of three: 50000 has three left at
// index 2 and becomes "50,000". The test for index 0 keeps a comma from leading "100". Meant for
// numbers that are not negative.
std::string Grouped(int number)
{
    const std::string digits = std::to_string(number);
    std::string grouped;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        if (at > 0 && (digits.size() - at) % 3 == 0)
            grouped += ',';
        grouped += digits[at];
    }
    return grouped;
}

void PrintSummary(const RatioReporter& reporter)
{
    const std::map<std::string, double>& seconds = reporter.seconds;
    const auto time = [&seconds](const std::string& name, std::optional<int> arg = std::nullopt) {
        const auto it = seconds.find(arg ? RatioReporter::Key(name, *arg) : name);
        return it == seconds.end() ? 0.0 : it->second;
    };
    const std::string million = Grouped(kMillion);
    const double ours = time("BM_ShowArchive", kMillion);
    if (ours > 0)
        std::printf("archive list, %s links shown after WM_SHOW_ARCHIVE and painted: %.0f ms, target under 1 s "
                    "(%s links: %.1f ms)\n",
                    million.c_str(), ours * 1e3, Grouped(kOurSmallCount).c_str(),
                    time("BM_ShowArchive", kOurSmallCount) * 1e3);

    double peerPerLink = 0;
    for (const int count : kPeerCounts) {
        const double peer = time("BM_TreeWidgetInsertAtTop", count);
        if (peer <= 0)
            continue;
        peerPerLink = peer / count;
        std::printf("tree widget, one item inserted at the top per link, %s links: %.1f ms, %.2f us a link\n",
                    Grouped(count).c_str(), peer * 1e3, peerPerLink * 1e6);
    }
    const double peerMillion = time("BM_TreeWidgetInsertAtTop", kMillion);
    if (peerPerLink > 0 && peerMillion > 0)
        std::printf("tree widget, %s links: %.0f ms extrapolated from %s, %.0f ms measured\n", million.c_str(),
                    peerPerLink * kMillion * 1e3, Grouped(kPeerCounts[std::size(kPeerCounts) - 1]).c_str(),
                    peerMillion * 1e3);
    if (ours > 0 && peerPerLink > 0 && peerMillion > 0)
        std::printf("the archive list shows %s links %.1fx faster than the tree widget (extrapolated), "
                    "%.1fx (measured)\n",
                    million.c_str(), peerPerLink * kMillion / ours, peerMillion / ours);

    const double scroll = time("BM_ScrollToBottom");
    const double pageDown = time("BM_PageDown");
    const double selectAll = time("BM_SelectAllAndOpen");
    const double resize = time("BM_ResizeWindow");
    if (scroll > 0 && pageDown > 0 && selectAll > 0 && resize > 0)
        std::printf("with %s rows, each painted: scroll to the bottom %.2f ms, page down %.2f ms, "
                    "select all and open the first %.1f ms, resize the window %.2f ms\n",
                    million.c_str(), scroll * 1e3, pageDown * 1e3, selectAll * 1e3, resize * 1e3);

    std::printf("search of %s links, per keystroke (target: painted under 100 ms, search at most the memmem "
                "scan's time):\n%-10s %-10s %8s %10s %14s %20s %22s %14s\n",
                million.c_str(), "field", "typed", "found", "search", "search+paint", "on a shared core",
                "QString::contains scan", "memmem scan");
    double slowestPainted = 0;
    bool searchWithinScan = true;
    for (std::size_t n = 0; n < Keystrokes().size(); ++n) {
        const int step = static_cast<int>(n);
        const double search = time("BM_SearchFilter", step);
        const double painted = time("BM_SearchPainted", step);
        const double shared = time("BM_SearchPaintedOnASharedCore", step);
        const double scan = time("BM_QStringContainsScan", step);
        const double memmemScan = time("BM_FoldedMemmemScan", step);
        if (search <= 0 || painted <= 0 || scan <= 0 || memmemScan <= 0)
            continue;
        slowestPainted = std::max({slowestPainted, painted, shared});
        searchWithinScan = searchWithinScan && search <= memmemScan;
        const Keystroke& keystroke = Keystrokes()[n];
        const std::string before = '"' + keystroke.before.toStdString() + '"';
        const std::string after = '"' + keystroke.after.toStdString() + '"';
        const auto found = [&reporter, step](const std::string& name) {
            const auto it = reporter.found.find(RatioReporter::Key(name, step));
            return it == reporter.found.end() ? -1.0 : it->second;
        };
        const bool agree = found("BM_SearchFilter") == found("BM_QStringContainsScan")
                           && found("BM_SearchPainted") == found("BM_QStringContainsScan");
        std::printf("%-10s %-10s %8.0f %7.1f ms %11.1f ms %17.1f ms %19.1f ms %11.1f ms%s\n", before.c_str(),
                    after.c_str(), found("BM_SearchFilter"), search * 1e3, painted * 1e3, shared * 1e3, scan * 1e3,
                    memmemScan * 1e3, agree ? "" : "  (the scan found another number of links)");
    }
    if (slowestPainted > 0)
        std::printf("slowest keystroke painted: %.1f ms (%s); every search %s the scan's time\n", slowestPainted * 1e3,
                    slowestPainted < 0.1 ? "under 100 ms: met" : "over 100 ms: missed",
                    searchWithinScan ? "within" : "NOT within");
    std::printf("(the list's search runs off the window's thread from 20,000 links: search+paint waits for it)\n");
    const double firstH = time("BM_FirstSearchPainted", 0);
    const int last = static_cast<int>(Keystrokes().size() - 1);
    const double firstLast = time("BM_FirstSearchPainted", last);
    if (firstH > 0 && firstLast > 0)
        std::printf("first keystroke after the tab is picked, which also makes the readable headlines, painted: "
                    "\"%s\" %.1f ms, \"%s\" %.1f ms\n",
                    Keystrokes()[0].after.toStdString().c_str(), firstH * 1e3,
                    Keystrokes()[static_cast<std::size_t>(last)].after.toStdString().c_str(), firstLast * 1e3);

    const double peerSort = time("BM_QStringCompareSort");
    for (const auto& [column, name] : {std::pair{ArchiveListModel::HeadlineColumn, "headline"},
                                       std::pair{ArchiveListModel::FirstSeenColumn, "first seen"}}) {
        const double sorted = time("BM_SortModel", column);
        const double painted = time("BM_SortPainted", column);
        if (sorted > 0 && painted > 0)
            std::printf("sort of %s links by %s: %.0f ms; heading click to sorted and painted, the sort off the "
                        "window's thread: %.0f ms\n",
                        million.c_str(), name, sorted * 1e3, painted * 1e3);
    }
    if (peerSort > 0)
        std::printf("std::sort of the same headlines as QStrings, case-insensitive QString::compare: %.0f ms\n",
                    peerSort * 1e3);
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    RatioReporter reporter;
    AppOptions.SetDefaults();
    MainWindowHarness harness;
    ArchiveListModel searchedRows;
    searchedRows.Replace(*OldestLinks(kMillion));
    harness.Run([&reporter, &searchedRows](MainWindowHarness& window) {
        window.Settle();
        RegisterBenchmarks(window);
        RegisterSearchBenchmarks(window, searchedRows);
        RegisterSortBenchmarks(window, searchedRows);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    });
    PrintSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
