// Whole-program figures: the real program, built for release, under Xvfb
// with openbox against loopback sites, each figure beside the same figure
// for a minimal Qt Widgets program (one dialog, one list of 1,000 rows)
// measured in the same run the same way, from outside both: the X server
// says when a window maps and what it shows, /proc what a process holds
// and spends.
//
// The sample site serves the start-up, idle and archive figures. It has 20
// headlines, so the 1,000-link front page comes from the harness, and so
// does the front page that never answers.

#include "bench_files.h"
#include "child_process.h"
#include "figure_table.h"
#include "front_page_server.h"
#include "program_copy.h"
#include "screen_text.h"
#include "x_session.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <vector>

namespace {

constexpr int kStartUpRounds = 15;
constexpr int kMemoryRounds = 3;
constexpr int kSignalRounds = 5;
constexpr int kArchiveRounds = 3;
constexpr int kLargeArchive = 1'000'000;
constexpr int kSmallArchive = 100'000;
constexpr Seconds kIdleTime{60};
constexpr Seconds kPatience{60};
// CPU time is counted in ticks of 10 ms; a second without one is quiet.
constexpr Seconds kQuiet{1};
// Pixels of each list row watched after a click: its first words.
constexpr int kRowStartWidth = 120;

double Milliseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Milliseconds(Seconds duration)
{
    return duration.count() * 1000;
}

void Pause(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

// One measured process and its window. The program's directory outlives
// the process, which writes its files there as it ends.
struct Run {
    std::unique_ptr<ProgramCopy> copy;
    std::unique_ptr<ChildProcess> process;
    XScreen::WindowId window = 0;
    double startUpMs = 0;
};

// Starts the program, or the minimal program, and waits for its window.
class Launcher {
public:
    Launcher(XSession& session, const BenchFiles& files) : m_session(session), m_files(files) {}

    Run Program(const std::optional<std::string>& archive = std::nullopt)
    {
        auto copy = std::make_unique<ProgramCopy>(TIDEWICK_PROGRAM, archive);
        const std::string executable = copy->Executable();
        Run run = Start({executable}, std::move(copy));
        // The minimal program takes the size the program's window opens with.
        if (m_peerSize.empty()) {
            const Rect client = m_session.Screen().Client(run.window);
            m_peerSize = std::to_string(client.width) + "x" + std::to_string(client.height);
        }
        return run;
    }

    Run Peer(const std::optional<std::string>& moreRows = std::nullopt)
    {
        std::vector<std::string> argv{MINIMAL_LIST, m_peerSize, m_files.FrontPageRows()};
        if (moreRows)
            argv.push_back(*moreRows);
        return Start(argv, nullptr);
    }

private:
    Run Start(const std::vector<std::string>& argv, std::unique_ptr<ProgramCopy> copy)
    {
        Run run;
        run.copy = std::move(copy);
        run.process = std::make_unique<ChildProcess>(argv, m_session.Environment());
        const auto mapped = m_session.Screen().WaitForMappedWindow(run.process->Pid(), kPatience);
        if (!mapped)
            throw std::runtime_error(argv.front() + " mapped no window");
        run.window = mapped->window;
        run.startUpMs = Milliseconds(mapped->viewable - run.process->Started());
        return run;
    }

    XSession& m_session;
    const BenchFiles& m_files;
    std::string m_peerSize;
};

void End(Run& run)
{
    if (!run.process->TerminateAndTime(kPatience))
        throw std::runtime_error("a measured program did not end on SIGTERM");
}

void Settle(const Run& run)
{
    if (!WaitUntilQuiet(*run.process, kQuiet, kPatience))
        throw std::runtime_error("a measured program never went quiet");
}

double ResidentMiB(const Run& run)
{
    return static_cast<double>(run.process->ResidentMemory().residentKiB) / 1024;
}

double AnonymousMiB(const Run& run)
{
    return static_cast<double>(run.process->ResidentMemory().anonymousKiB) / 1024;
}

// Where both programs show their list's rows: the client area less the
// margins the program's main window keeps round its lists (11, 29, 10, 18
// pixels), less the list's frame.
Rect ListArea(XScreen& screen, XScreen::WindowId window)
{
    const Rect client = screen.Client(window);
    return {13, 31, client.width - 25, client.height - 51};
}

// True once the list shows at least `lines` lines of text, its header
// included.
bool WaitForListLines(XScreen& screen, const Run& run, std::size_t lines)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(kPatience);
    while (Clock::now() < deadline) {
        if (TextLines(screen.Grab(run.window, ListArea(screen, run.window))).size() >= lines)
            return true;
        Pause(std::chrono::milliseconds(50));
    }
    return false;
}

// A tab of the program's window, 0 Current Headlines, 1 Archive: a label
// of the tab strip, which lies between the tab control's top edge (8
// pixels down) and the lists' top, left of the Options button (110 of the
// window's 220 dialog units).
std::pair<int, int> TabLabel(XScreen& screen, const Run& run, std::size_t tab)
{
    const Rect client = screen.Client(run.window);
    const Rect strip{11, 8, client.width * 110 / 220 - 13, 21};
    const GrayImage image = screen.Grab(run.window, strip);
    const std::vector<Span> labels = TextLabels(image, 8);
    const std::vector<Span> lines = TextLines(image);
    if (labels.size() < 2 || lines.empty())
        throw std::runtime_error("the tabs are not where they were expected");
    return {strip.x + labels[tab].Middle(), strip.y + (lines.front().begin + lines.back().end) / 2};
}

std::pair<int, int> ArchiveTab(XScreen& screen, const Run& run)
{
    return TabLabel(screen, run, 1);
}

void Click(XScreen& screen, const Run& run, std::pair<int, int> at)
{
    screen.MovePointer(run.window, at.first, at.second);
    Pause(std::chrono::milliseconds(300));
    screen.Click();
}

// Clicks at (x, y) in the window and returns the milliseconds until its
// list shows rows it did not show before: at least two lines besides a
// header, so the program's single "Loading Archive..." row does not count.
// The rows' first words tell them apart; reading no more of the list
// leaves the processor to the programs while they work.
double ClickUntilNewRows(XScreen& screen, const Run& run, int x, int y)
{
    screen.MovePointer(run.window, x, y);
    // Whatever the pointer's arrival highlights is painted before the
    // list is first looked at.
    Pause(std::chrono::milliseconds(300));
    Rect area = ListArea(screen, run.window);
    area.width = std::min(area.width, kRowStartWidth);
    const GrayImage before = screen.Grab(run.window, area);
    const Clock::time_point clicked = screen.Click();
    while (Clock::now() - clicked < kPatience) {
        const GrayImage now = screen.Grab(run.window, area);
        if (now != before && TextLines(now).size() >= 3)
            return Milliseconds(Clock::now() - clicked);
        Pause(std::chrono::milliseconds(5));
    }
    throw std::runtime_error("the list never showed new rows after the click");
}

// The program's Archive tab opened on an archive of `count` links, and the
// minimal program's list given as many rows by a press, each once settled.
struct ArchiveShown {
    double programMs = 0;
    double peerMs = 0;
    double programMiB = 0;
    double peerMiB = 0;
};

ArchiveShown ShowArchive(Launcher& launch, XScreen& screen, const BenchFiles& files, int count)
{
    ArchiveShown shown;
    {
        Run program = launch.Program(files.Archive(count));
        // The first headlines are in and the archive worker has read the
        // file: what is left for the click is the tab's own work.
        if (!WaitForListLines(screen, program, 3))
            throw std::runtime_error("the program showed no headlines");
        Settle(program);
        const auto [x, y] = ArchiveTab(screen, program);
        shown.programMs = ClickUntilNewRows(screen, program, x, y);
        Settle(program);
        shown.programMiB = ResidentMiB(program);
        End(program);
    }
    {
        Run peer = launch.Peer(files.ArchiveRows(count));
        Settle(peer);
        const Rect area = ListArea(screen, peer.window);
        shown.peerMs = ClickUntilNewRows(screen, peer, area.x + area.width / 2, area.y + area.height / 2);
        Settle(peer);
        shown.peerMiB = ResidentMiB(peer);
        End(peer);
    }
    return shown;
}

// A figure taken from several runs of each program: the medians, and the
// count in its name.
Figure FromRuns(const std::string& name, const std::string& unit, const std::vector<double>& program,
                const std::vector<double>& peer, Figure::Target target = Figure::Target::None, double limit = 0)
{
    return {.name = name + ", median of " + std::to_string(program.size()),
            .unit = unit,
            .program = Median(program),
            .peer = Median(peer),
            .target = target,
            .limit = limit};
}

void Report(const Figure& figure)
{
    std::printf("  %s: program %.2f %s, minimal program %.2f %s\n", figure.name.c_str(), figure.program,
                figure.unit.c_str(), figure.peer, figure.unit.c_str());
    std::fflush(stdout);
}

// The spread behind a median: the machine is shared.
void PrintRuns(const std::string& what, std::vector<double> milliseconds)
{
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("  %s, each run in ms:", what.c_str());
    for (const double value : milliseconds)
        std::printf(" %.0f", value);
    std::printf("\n");
}

Figure StartUp(Launcher& launch)
{
    // A first run of each, not counted, brings both into the page cache.
    Run first = launch.Program();
    End(first);
    first = launch.Peer();
    End(first);
    std::vector<double> program;
    std::vector<double> peer;
    for (int round = 0; round < kStartUpRounds; ++round) {
        // In turns, each going first every other round.
        for (int turn = 0; turn < 2; ++turn) {
            const bool programsTurn = (round + turn) % 2 == 0;
            Run run = programsTurn ? launch.Program() : launch.Peer();
            (programsTurn ? program : peer).push_back(run.startUpMs);
            End(run);
        }
    }
    PrintRuns("start-up of the program", program);
    PrintRuns("start-up of the minimal program", peer);
    return FromRuns("start-up, exec to window mapped", "ms", program, peer, Figure::Target::RatioAtMost, 1.3);
}

// Both programs side by side, each once it has shown its rows and gone
// quiet. The scheduler's run time, as the whole share is a few
// milliseconds a minute, less than the ticks of utime and stime resolve.
Figure IdleCpu(Launcher& launch, XScreen& screen)
{
    Run program = launch.Program();
    Run peer = launch.Peer();
    if (!WaitForListLines(screen, program, 3))
        throw std::runtime_error("the program showed no headlines");
    Settle(program);
    Settle(peer);
    const ChildProcess::ThreadTimes programBefore = program.process->RunTimes();
    const ChildProcess::ThreadTimes peerBefore = peer.process->RunTimes();
    std::this_thread::sleep_for(kIdleTime);
    const double programShare = RunTimeBetween(programBefore, program.process->RunTimes()) / kIdleTime * 100;
    const double peerShare = RunTimeBetween(peerBefore, peer.process->RunTimes()) / kIdleTime * 100;
    End(program);
    End(peer);
    return {.name = "CPU time in 60 idle seconds, share of one core",
            .unit = "%",
            .program = programShare,
            .peer = peerShare,
            .target = Figure::Target::ProgramBelow,
            .limit = 0.1};
}

// Beside all resident memory, the part that is the process's own: what
// is left once the pages of shared libraries and other files are set
// aside.
std::vector<Figure> CurrentLinksMemory(Launcher& launch, XScreen& screen)
{
    std::vector<double> program;
    std::vector<double> programOwn;
    std::vector<double> peer;
    std::vector<double> peerOwn;
    for (int round = 0; round < kMemoryRounds; ++round) {
        Run run = launch.Program();
        if (!WaitForListLines(screen, run, 3))
            throw std::runtime_error("the program showed no headlines");
        Settle(run);
        program.push_back(ResidentMiB(run));
        programOwn.push_back(AnonymousMiB(run));
        End(run);

        Run minimal = launch.Peer();
        Settle(minimal);
        peer.push_back(ResidentMiB(minimal));
        peerOwn.push_back(AnonymousMiB(minimal));
        End(minimal);
    }
    return {FromRuns("resident memory, 1,000 current links / 1,000 rows", "MiB", program, peer,
                     Figure::Target::RatioAtMost, 1.3),
            FromRuns("  of which anonymous (RssAnon)", "MiB", programOwn, peerOwn, Figure::Target::RatioAtMost, 1.5)};
}

// The program ends while its front-page download hangs on a server that
// takes the request and never answers; the minimal program has no handler
// and just dies.
Figure SignalToExit(Launcher& launch, int port)
{
    std::vector<double> program;
    std::vector<double> peer;
    for (int round = 0; round < kSignalRounds; ++round) {
        {
            FrontPageServer hanging(port, std::nullopt);
            Run run = launch.Program();
            if (!hanging.WaitForFrontPageRequests(1, kPatience))
                throw std::runtime_error("the program never asked for the front page");
            Settle(run);
            const std::optional<Seconds> exit = run.process->TerminateAndTime(kPatience);
            if (!exit)
                throw std::runtime_error("the program did not end on SIGTERM");
            program.push_back(Milliseconds(*exit));
        }
        Run minimal = launch.Peer();
        Settle(minimal);
        const std::optional<Seconds> exit = minimal.process->TerminateAndTime(kPatience);
        if (!exit)
            throw std::runtime_error("the minimal program did not end on SIGTERM");
        peer.push_back(Milliseconds(*exit));
    }
    return FromRuns("SIGTERM to exit, front-page download hanging", "ms", program, peer, Figure::Target::ProgramBelow,
                    500);
}

// The program ends with 1,000,000 links archived, all written through
// already, beside the same program with an empty archive: what the end
// adds for a large archive.
Figure SignalToExitWithLargeArchive(Launcher& launch, XScreen& screen, const BenchFiles& files)
{
    const auto timedExit = [&](const std::optional<std::string>& archive) {
        Run run = launch.Program(archive);
        if (!WaitForListLines(screen, run, 3))
            throw std::runtime_error("the program showed no headlines");
        Settle(run);
        const std::optional<Seconds> exit = run.process->TerminateAndTime(kPatience);
        if (!exit)
            throw std::runtime_error("the program did not end on SIGTERM");
        return Milliseconds(*exit);
    };
    std::vector<double> large;
    std::vector<double> empty;
    for (int round = 0; round < kSignalRounds; ++round) {
        large.push_back(timedExit(files.Archive(kLargeArchive)));
        empty.push_back(timedExit(std::nullopt));
    }
    return FromRuns("SIGTERM to exit, 1,000,000 links / an empty archive", "ms", large, empty,
                    Figure::Target::ProgramBelow, 50);
}

// The program's private memory (anonymous pages) with an archive, each
// time it has gone quiet: before the Archive tab was ever shown, with it
// shown, and once Current Headlines is shown again.
struct PrivateMemory {
    double neverShown = 0;
    double shown = 0;
    double left = 0;
};

PrivateMemory PrivateMemoryWith(Launcher& launch, XScreen& screen, const std::optional<std::string>& archive)
{
    PrivateMemory memory;
    Run run = launch.Program(archive);
    if (!WaitForListLines(screen, run, 3))
        throw std::runtime_error("the program showed no headlines");
    Settle(run);
    memory.neverShown = AnonymousMiB(run);
    const std::pair<int, int> archiveTab = ArchiveTab(screen, run);
    const std::pair<int, int> currentTab = TabLabel(screen, run, 0);
    // An empty archive shows no rows to wait for.
    if (archive)
        ClickUntilNewRows(screen, run, archiveTab.first, archiveTab.second);
    else
        Click(screen, run, archiveTab);
    Settle(run);
    memory.shown = AnonymousMiB(run);
    Click(screen, run, currentTab);
    Settle(run);
    memory.left = AnonymousMiB(run);
    End(run);
    return memory;
}

// What an archive of 100,000 and of 1,000,000 links adds to the program's
// private memory, beside the same program with an empty archive.
std::vector<Figure> ArchivePrivateMemory(Launcher& launch, XScreen& screen, const BenchFiles& files)
{
    const PrivateMemory empty = PrivateMemoryWith(launch, screen, std::nullopt);
    std::vector<Figure> figures;
    for (const auto& [count, name] : {std::pair{kSmallArchive, "100,000"}, std::pair{kLargeArchive, "1,000,000"}}) {
        const PrivateMemory archived = PrivateMemoryWith(launch, screen, files.Archive(count));
        const std::string links = std::string(name) + " links / an empty archive";
        for (const auto& [what, program, peer] :
             {std::tuple{"Archive tab never shown", archived.neverShown, empty.neverShown},
              std::tuple{"Archive tab shown", archived.shown, empty.shown},
              std::tuple{"Archive tab shown, then left", archived.left, empty.left}}) {
            figures.push_back({.name = "private memory, " + links + ", " + what,
                               .unit = "MiB",
                               .program = program,
                               .peer = peer,
                               .target = Figure::Target::AboveAtMost,
                               .limit = 16});
        }
    }
    return figures;
}

std::unique_ptr<ChildProcess> StartSampleSite(int port)
{
    auto site = std::make_unique<ChildProcess>(
        std::vector<std::string>{TIDEWICK_SAMPLE_SITE, "--port", std::to_string(port), "--rotate-seconds", "0"},
        std::vector<std::string>{}, ChildProcess::Output::Piped);
    const std::optional<std::string> line = site->ReadLine(Seconds(10));
    if (!line || !line->starts_with("listening on"))
        throw std::runtime_error("the sample site could not listen on port " + std::to_string(port));
    return site;
}

// The groups of figures named on the command line, or all of them:
// start-up, idle, archive, memory (1,000 current links), exit (a hanging
// download).
class Selection {
public:
    Selection(int argc, char** argv)
    {
        // Google Benchmark's flags start with "--".
        for (int i = 1; i < argc; ++i)
            if (!std::string_view(argv[i]).starts_with("--"))
                m_groups.emplace_back(argv[i]);
    }

    bool Has(std::string_view group) const
    {
        return m_groups.empty() || std::find(m_groups.begin(), m_groups.end(), group) != m_groups.end();
    }

private:
    std::vector<std::string> m_groups;
};

void Measure(int port, const Selection& selection)
{
    std::printf("making the front page, the archives and the rows...\n");
    std::fflush(stdout);
    const BenchFiles files;
    XSession session;
    XScreen& screen = session.Screen();
    Launcher launch(session, files);
    std::vector<Figure> figures;

    {
        const std::unique_ptr<ChildProcess> site = StartSampleSite(port);
        if (selection.Has("start-up")) {
            figures.push_back(StartUp(launch));
            Report(figures.back());
        }
        if (selection.Has("idle")) {
            figures.push_back(IdleCpu(launch, screen));
            Report(figures.back());
        }
        if (selection.Has("archive")) {
            std::vector<double> program;
            std::vector<double> peer;
            for (int round = 0; round < kArchiveRounds; ++round) {
                const ArchiveShown shown = ShowArchive(launch, screen, files, kLargeArchive);
                program.push_back(shown.programMs);
                peer.push_back(shown.peerMs);
            }
            figures.push_back(FromRuns("Archive tab click to 1,000,000 links painted", "ms", program, peer,
                                       Figure::Target::ProgramBelow, 1000));
            Report(figures.back());

            figures.push_back(SignalToExitWithLargeArchive(launch, screen, files));
            Report(figures.back());

            const ArchiveShown shown = ShowArchive(launch, screen, files, kSmallArchive);
            figures.push_back({.name = "resident memory, Archive tab of 100,000 links / rows",
                               .unit = "MiB",
                               .program = shown.programMiB,
                               .peer = shown.peerMiB});
            Report(figures.back());

            for (const Figure& figure : ArchivePrivateMemory(launch, screen, files)) {
                figures.push_back(figure);
                Report(figure);
            }
        }
    }
    if (selection.Has("memory")) {
        const FrontPageServer page(port, files.FrontPage());
        for (const Figure& figure : CurrentLinksMemory(launch, screen)) {
            figures.push_back(figure);
            Report(figure);
        }
    }
    if (selection.Has("exit")) {
        figures.push_back(SignalToExit(launch, port));
        Report(figures.back());
    }

    std::printf("\n");
    PrintTable(figures);
}

}  // namespace

// scripts/bench hands every benchmark Google Benchmark's flags; this one
// has no use for them.
int main(int argc, char** argv)
{
    // Output piped to a reader that stops early must not end the harness
    // before it has ended the processes it started.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        Measure(TIDEWICK_SITE_PORT, Selection(argc, argv));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "program_bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
