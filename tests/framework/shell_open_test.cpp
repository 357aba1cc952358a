/*
 * Tests the way of an address from text to a started program. OpenableAddress filters and
 * completes it, ShellOpen hands the result to the installed handler, and StartOpener runs an
 * opener whose end ReadOpenerOutcome reports. The opener tests use small shell scripts in place of
 * the real program. The handler is shared state, so a test that sets one puts the previous one
 * back.
 */
#include "framework/opener_process.h"
#include "framework/shell_open.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

using namespace std::chrono_literals;

namespace {

struct OpenCase {
    const char* address;
    // The address as it is handed on, or nullopt if it is refused.
    std::optional<std::string> opened;
};

TEST(ShellOpen, OnlyWebAndMailAddressesAreOpened)
{
    const OpenCase cases[] = {
        {"http://news.test/a?b=c", "http://news.test/a?b=c"},
        {"HTTPS://news.test/", "HTTPS://news.test/"},
        {"mailto:desk@news.test", "mailto:desk@news.test"},
        {"mailto:x@news.test?attach=/etc/passwd", "mailto:x@news.test"},
        {"mailto:x@news.test?subject=Hi&Attach=%2Fetc%2Fpasswd&cc=y@news.test&bcc=z@news.test&body=B#f",
         "mailto:x@news.test?subject=Hi&cc=y@news.test&body=B"},
        {"MAILTO:x@news.test?attachment=a&BODY=b", "MAILTO:x@news.test?BODY=b"},
        {"https://news.test/a\nb", std::nullopt},
        {"https://news.test/a\rX-Header: 1", std::nullopt},
        {"https://news.test/\x7f", std::nullopt},
        {"www.maker.test\t", std::nullopt},
        {"www.maker.test", "http://www.maker.test"},
        {"maker.test/about", "http://maker.test/about"},
        {"localhost:8080/x", "http://localhost:8080/x"},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"ftp://files.test/a", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"./run.sh", std::nullopt},
        {"-x", std::nullopt},
        {"--help", std::nullopt},
        {"host..test", std::nullopt},
        {"host:", std::nullopt},
        {"two words", std::nullopt},
        {"", std::nullopt},
    };
    for (const OpenCase& c : cases)
        EXPECT_EQ(OpenableAddress(c.address), c.opened) << "address \"" << c.address << "\"";
}

TEST(ShellOpen, HandsTheAddressToTheHandlerOnlyWhenItIsOpenable)
{
    std::vector<std::string> handed;
    // SetOpenHandler returns the handler it replaces, which is kept for the end of the test.
    const OpenHandler previous = SetOpenHandler([&](const std::string& address) {
        handed.push_back(address);
        return false;
    });
    EXPECT_FALSE(ShellOpen("file:///etc/passwd"));
    EXPECT_FALSE(ShellOpen("maker.test")) << "the handler's failure is the result";
    SetOpenHandler([&](const std::string& address) {
        handed.push_back(address);
        return true;
    });
    EXPECT_TRUE(ShellOpen("https://news.test/"));
    // The lambdas refer to the local list handed, so neither may stay installed after the test
    // returns.
    SetOpenHandler(previous);
    // The file address is missing, so it was refused before the handler was called, and maker.test
    // arrived already completed.
    EXPECT_EQ(handed, (std::vector<std::string>{"http://maker.test", "https://news.test/"}));
}

// Stand-in openers: what each does with the address it is given.
struct OpenerCase {
    const char* name;
    const char* script;  // body of a /bin/sh script
    bool opened;
    const char* reason;  // a part of the reason when not opened
};

TEST(Opener, ReportsHowTheOpenerEnded)
{
    // An opener that still runs when the 500 ms are over counts as opened, which the script
    // sleeping for 3 seconds shows. One that ends sooner is judged by its exit status or signal.
    const OpenerCase cases[] = {
        {"exits 0", "exit 0", true, ""},
        {"no handler", "exit 3", false, "status 3 (no program was found to open it)"},
        {"handler failed", "exit 4", false, "status 4"},
        {"odd status", "exit 9", false, "status 9"},
        {"killed", "kill -KILL $$", false, "signal 9"},
        {"browser in the foreground", "exec sleep 3 >/dev/null 2>&1", true, ""},
    };
    TempDir dir;
    for (const OpenerCase& c : cases) {
        dir.Write("opener", std::string("#!/bin/sh\n") + c.script + "\n");
        ASSERT_EQ(chmod(dir.File("opener").c_str(), 0755), 0);
        OpenOutcome failure;
        const auto watch = StartOpener(dir.File("opener"), "https://news.test/a", 500ms, failure);
        ASSERT_TRUE(watch) << c.name << ": " << failure.reason;
        const OpenOutcome outcome = ReadOpenerOutcome(*watch);
        EXPECT_EQ(outcome.opened, c.opened) << c.name;
        // An empty string is found in any string, so the cases that open do not check the reason.
        EXPECT_NE(outcome.reason.find(c.reason), std::string::npos) << c.name << ": " << outcome.reason;
        // -1 means that this process has no such child any more; 0 would mean that it still runs,
        // and its id that it had ended unreaped.
        EXPECT_EQ(waitpid(watch->watcher, nullptr, WNOHANG), -1) << c.name << ": the watcher is reaped";
    }
}

TEST(Opener, GetsTheAddressAsItsOneArgumentFromPath)
{
    TempDir dir;
    // Writes the number of arguments and then each argument, closed by a bar, into a file beside
    // the script itself.
    dir.Write("xdg-open", "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >\"$(dirname \"$0\")/args\"\n");
    ASSERT_EQ(chmod(dir.File("xdg-open").c_str(), 0755), 0);
    const std::string previousPath = std::getenv("PATH");
    setenv("PATH", (dir.path() + ":" + previousPath).c_str(), 1);
    OpenOutcome failure;
    // The time is generous because an opener still running at its end counts as opened, and args
    // might then not be written yet.
    const auto watch = StartOpener("xdg-open", "https://news.test/?a=1&b=$(false) c", 5s, failure);
    // Put back before the assertion, which may leave the test early.
    setenv("PATH", previousPath.c_str(), 1);
    ASSERT_TRUE(watch) << failure.reason;
    EXPECT_TRUE(ReadOpenerOutcome(*watch).opened);
    // The space, the ampersand and $(false) arrive unchanged in a single argument, so no shell has
    // read the address on its way.
    EXPECT_EQ(dir.Read("args"), "1|https://news.test/?a=1&b=$(false) c|");
}

TEST(Opener, NothingToStartIsAFailureWithItsReason)
{
    TempDir dir;
    dir.Write("not-executable", "#!/bin/sh\nexit 0\n");
    dir.Write("not-a-program", "just text\n");
    ASSERT_EQ(chmod(dir.File("not-a-program").c_str(), 0755), 0);
    OpenOutcome failure;
    // A name that is not found, or a file without the execute right, fails at once and gives no
    // watch.
    EXPECT_FALSE(StartOpener("tidewick-no-such-opener", "https://news.test/", 1s, failure));
    EXPECT_EQ(failure.reason, "tidewick-no-such-opener was not found");
    EXPECT_FALSE(StartOpener(dir.File("not-executable"), "https://news.test/", 1s, failure));
    // This file may be executed, so the failure shows up only at exec and comes through the watch.
    // execvp would run such a file with /bin/sh instead of reporting the error.
    const auto watch = StartOpener(dir.File("not-a-program"), "https://news.test/", 1s, failure);
    ASSERT_TRUE(watch);
    const OpenOutcome outcome = ReadOpenerOutcome(*watch);
    EXPECT_FALSE(outcome.opened);
    EXPECT_NE(outcome.reason.find("could not be started: Exec format error"), std::string::npos) << outcome.reason;
}

TEST(ShellOpen, ReportsOnTheMainThreadAfterTheCall)
{
    const OpenHandler previous = SetOpenHandler([](const std::string&) { return false; });
    std::vector<OpenOutcome> reports;
    ShellOpen("https://news.test/", [&](const OpenOutcome& outcome) { reports.push_back(outcome); });
    ShellOpen("file:///etc/passwd", [&](const OpenOutcome& outcome) { reports.push_back(outcome); });
    EXPECT_TRUE(reports.empty()) << "never inside the call";
    // Reports arrive once events are processed, here in the order of the calls.
    EXPECT_TRUE(ProcessEventsUntil([&] { return reports.size() == 2; }));
    SetOpenHandler(previous);
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[0].opened);
    EXPECT_FALSE(reports[1].opened);
    EXPECT_EQ(reports[1].reason, "only web and mail addresses are opened");
    reports.clear();
    // The earlier handler is installed again by now, but a refused address is not handed to one.
    ShellOpen("https://news.test/a\nb", [&](const OpenOutcome& outcome) { reports.push_back(outcome); });
    EXPECT_TRUE(ProcessEventsUntil([&] { return reports.size() == 1; }));
    // at throws if no report came, where plain indexing would be undefined.
    EXPECT_EQ(reports.at(0).reason, "the address holds a control character");
}

}  // namespace
