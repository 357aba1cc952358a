#include "archive_links.h"
#include "common/messages.h"
#include "dialog_templates.h"
#include "main_window_harness.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>

#include <cstdio>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The main window's archive list taking a whole archive from
// WM_SHOW_ARCHIVE and staying usable with a million rows, beside the list it
// replaces: a tree widget given one item at the top per link. Both take the
// same links, oldest first, and show them newest first.

namespace {

constexpr int kMillion = 1'000'000;
constexpr int kOurSmallCount = 100'000;
// The tree widget's counts; its time for a million is extrapolated from the
// largest of them, and also measured to check the extrapolation.
constexpr int kPeerCounts[] = {10'000, 20'000, 50'000};

const CLinkArray& Archive()
{
    static const CLinkArray links = ArchiveLinks(kMillion);
    return links;
}

std::unique_ptr<CLinkArray> OldestLinks(int count)
{
    auto links = std::make_unique<CLinkArray>();
    links->SetSize(count);
    for (int n = 0; n < count; ++n)
        (*links)[n] = Archive()[n];
    return links;
}

QString Shown(const std::string& headline)
{
    return QString::fromUtf8(headline.data(), static_cast<qsizetype>(headline.size()));
}

void CountLinks(benchmark::State& state, int count)
{
    state.counters["per_link"] = benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate
                                                               | benchmark::Counter::kInvert);
}

// The list shows the `count` oldest links of the archive, newest first.
bool ShowsNewestFirst(const QTreeView& list, int count)
{
    const QAbstractItemModel& rows = *list.model();
    return rows.rowCount() == count && rows.index(0, 0).data().toString() == Shown(Archive()[count - 1].headline)
           && rows.index(count - 1, 0).data().toString() == Shown(Archive()[0].headline);
}

// As on opening the Archive tab: the list says "Loading Archive..." until
// the archive worker's answer arrives.
void OpenArchiveTab(MainWindowHarness& window)
{
    window.SelectTab(0);
    window.SelectTab(1);
    window.Settle();
}

void ShowArchive(benchmark::State& state, MainWindowHarness& window)
{
    const int count = static_cast<int>(state.range(0));
    QTreeView& list = window.List(IDC_LIST_ARCHIVE);
    for (auto _ : state) {
        state.PauseTiming();
        OpenArchiveTab(window);
        std::unique_ptr<CLinkArray> links = OldestLinks(count);
        state.ResumeTiming();

        window.Post(Message(WM_SHOW_ARCHIVE, std::move(links)));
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
QTreeView& ListWithAMillion(MainWindowHarness& window)
{
    QTreeView& list = window.List(IDC_LIST_ARCHIVE);
    if (!list.isVisible() || list.model()->rowCount() != kMillion) {
        OpenArchiveTab(window);
        window.Post(Message(WM_SHOW_ARCHIVE, OldestLinks(kMillion)));
    }
    list.clearSelection();
    list.scrollToTop();
    list.viewport()->repaint();
    return list;
}

void ScrollToBottom(benchmark::State& state, MainWindowHarness& window)
{
    QTreeView& list = ListWithAMillion(window);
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
    QTreeView& list = ListWithAMillion(window);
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
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, viewport.mapToGlobal(at), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&viewport, &doubleClick);
}

// Ctrl+A, then a double-click: the window asks the archive worker to open
// the first selected row, the newest link.
void SelectAllAndOpen(benchmark::State& state, MainWindowHarness& window)
{
    QTreeView& list = ListWithAMillion(window);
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
    QTreeView& list = ListWithAMillion(window);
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
    const QSize size = window.List(IDC_LIST_ARCHIVE).size();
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
    RegisterBenchmark("BM_ResizeWindow", ResizeWindow, std::ref(window))
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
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
            if (run.run_type == Run::RT_Iteration && run.iterations > 0 && !run.error_occurred)
                seconds[Key(run.run_name.function_name, run.run_name.args)] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    static std::string Key(const std::string& name, const std::string& args = {})
    {
        return args.empty() ? name : name + "/" + args;
    }
    static std::string Key(const std::string& name, int arg) { return Key(name, std::to_string(arg)); }

    std::map<std::string, double> seconds;
};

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

void PrintSummary(const std::map<std::string, double>& seconds)
{
    const auto time = [&seconds](const std::string& name, int count = 0) {
        const auto it = seconds.find(count ? RatioReporter::Key(name, count) : name);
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
    harness.Run([&reporter](MainWindowHarness& window) {
        window.Settle();
        RegisterBenchmarks(window);
        benchmark::RunSpecifiedBenchmarks(&reporter);
    });
    PrintSummary(reporter.seconds);
    benchmark::Shutdown();
    return 0;
}
