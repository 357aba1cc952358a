#include "framework/autostart_entry.h"
#include "support/run_tool.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

AutostartEntry EntryRunning(std::vector<std::string> command)
{
    return {.name = "TidewickReporter",
            .comment = "Watch a news site's front page",
            .icon = "example.maker.TidewickReporter",
            .command = std::move(command)};
}

TEST(AutostartEntry, TheEntryLivesInTheAutostartDirectoryOfTheUsersConfiguration)
{
    const struct {
        BaseDirectoryEnvironment environment;
        std::string path;
    } cases[] = {
        {{.xdgConfigHome = "/srv/u/config", .home = "/home/u"}, "/srv/u/config/autostart/app.id.desktop"},
        {{.xdgConfigHome = "/srv/u/config/", .home = "/home/u"}, "/srv/u/config/autostart/app.id.desktop"},
        {{.home = "/home/u"}, "/home/u/.config/autostart/app.id.desktop"},
        {{.xdgConfigHome = "", .home = "/home/u/"}, "/home/u/.config/autostart/app.id.desktop"},
        {{.xdgConfigHome = "config", .home = "/home/u"}, "/home/u/.config/autostart/app.id.desktop"},
        {{.xdgConfigHome = "config", .home = "home"}, ""},
        {{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutostartEntryPath(c.environment, "app.id"), c.path) << "case " << (&c - cases);
}

// The bytes between "Exec=" and the end of its line, as the file holds them.
TEST(AutostartEntry, ExecQuotesWhatTheSyntaxReservesDoublesPercentSignsAndEscapesTheValue)
{
    const struct {
        std::vector<std::string> command;
        std::optional<std::string> exec;
    } cases[] = {
        {{"/usr/bin/TidewickReporter", "--minimized"}, "/usr/bin/TidewickReporter --minimized"},
        {{"/opt/My Apps/T", "--minimized"}, R"("/opt/My Apps/T" --minimized)"},
        {{R"(/a"b)"}, R"("/a\\"b")"},
        {{"/a$b`c"}, R"("/a\\$b\\`c")"},
        {{R"(/a\b)"}, R"("/a\\\\b")"},
        {{"/it's"}, R"("/it's")"},
        {{"/100%/T"}, "/100%%/T"},
        {{"/a b%"}, R"("/a b%%")"},
        {{"/a\nb\tc\rd"}, R"("/a\nb\tc\rd")"},
        {{"/caf\xc3\xa9/T"}, "/caf\xc3\xa9/T"},
        {{"/T", ""}, R"(/T "")"},
        // No line of a desktop entry holds these.
        {{"/a\x01"
          "b"},
         std::nullopt},
        {{"/a\x7f"
          "b"},
         std::nullopt},
        {{"/T", "\x1b[0m"}, std::nullopt},
        {{"/caf\xe9/T"}, std::nullopt},
        {{"/\xc3"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExecValue(c.command), c.exec) << "case " << (&c - cases);
    EXPECT_FALSE(AutostartEntryText(EntryRunning({"/caf\xe9/T"})));
}

// A program file `name` in `root` that writes the arguments it was started
// with to `record` there, each ended by a NUL byte.
void WriteRecordingProgram(const TempDir& root, const std::string& name, const std::string& record)
{
    fs::create_directories(fs::path(root.File(name)).parent_path());
    const std::string recordPath = root.File(record);
    root.Write(name, "#!/bin/sh\nprintf '%s\\0' \"$0\" \"$@\" > '" + recordPath + ".part' && mv '" + recordPath
                         + ".part' '" + recordPath + "'\n");
    fs::permissions(root.File(name), fs::perms::owner_all);
}

std::vector<std::string> RecordedArguments(const TempDir& root, const std::string& record)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!root.Exists(record) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::string text = root.Read(record);
    std::vector<std::string> arguments;
    for (std::size_t start = 0, end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        arguments.push_back(text.substr(start, end - start));
    return arguments;
}

// The real validator passes each entry without a word, and GLib's launcher
// (GNOME's and Xfce's start at login read entries as it does) starts the
// very program at the path with exactly its arguments. GLib looks for the
// program before it reads field codes, so it cannot start one with '%' in
// its path; the validator checks that entry alone.
TEST(AutostartEntry, EachEntryValidatesAndStartsTheProgramAtItsPathWhateverThatHolds)
{
    const TempDir root;
    const struct {
        const char* directory;
        bool launched;
    } cases[] = {
        {"plain", true},
        {"with space", true},
        {R"(quote " and apostrophe ')", true},
        {"dollar $HOME and `date`", true},
        {R"(back\slash\)", true},
        {"semi;colon & pipe | <angle> (paren) *star? #hash ~tilde =equals", true},
        {"tab\tand\nline feed", true},
        {"caf\xc3\xa9 \xe2\x82\xac", true},
        {"100% sure", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.directory);
        const std::string number = std::to_string(&c - cases);
        const std::string name = number + "/" + c.directory + "/TidewickReporter";
        const std::string program = root.File(name);
        const std::string record = "arguments-" + number;
        WriteRecordingProgram(root, name, record);
        const std::optional<std::string> text = AutostartEntryText(EntryRunning({program, "--minimized"}));
        ASSERT_TRUE(text);
        const std::string entry = root.File("entry-" + number + ".desktop");
        root.Write("entry-" + number + ".desktop", *text);

        const ToolRun validation = RunTool({"desktop-file-validate", entry});
        EXPECT_EQ(validation.status, 0) << validation.output;
        EXPECT_EQ(validation.output, "");
        if (!c.launched)
            continue;
        const ToolRun launch = RunTool({"gio", "launch", entry});
        ASSERT_EQ(launch.status, 0) << launch.output << *text;
        EXPECT_EQ(RecordedArguments(root, record), (std::vector<std::string>{program, "--minimized"})) << *text;
    }
}

TEST(AutostartEntry, TheDesktopsOwnSwitchesTurnAnEntryOff)
{
    const std::string head = "[Desktop Entry]\nType=Application\nName=T\nExec=/T\n";
    const struct {
        std::string text;
        bool enabled;
    } cases[] = {
        {head, true},
        {head + "Hidden=true\n", false},
        {head + "Hidden = true \n", false},
        {head + "Hidden=false\n", true},
        {head + "X-GNOME-Autostart-enabled=false\n", false},
        {head + "X-GNOME-Autostart-enabled=true\n", true},
        {head + "[Desktop Action Quit]\nHidden=true\n", true},
        {"# Hidden=true\n" + head, true},
        {"", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AutostartEntryEnabled(c.text), c.enabled) << c.text;
}

TEST(AutostartEntry, WritingMakesTheMissingDirectoriesAndRemovingLeavesNothing)
{
    const TempDir root;
    const std::string path = root.File("config/autostart/app.id.desktop");
    EXPECT_FALSE(AutostartEntryOn(path));

    ASSERT_FALSE(WriteAutostartEntry(path, "[Desktop Entry]\nType=Application\nName=T\nExec=/T\n"));
    EXPECT_TRUE(AutostartEntryOn(path));
    EXPECT_EQ(fs::status(root.File("config")).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    ASSERT_FALSE(WriteAutostartEntry(path, "[Desktop Entry]\nType=Application\nName=T\nExec=/T\nHidden=true\n"));
    EXPECT_FALSE(AutostartEntryOn(path));

    EXPECT_FALSE(RemoveAutostartEntry(path));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(RemoveAutostartEntry(path)) << "an entry already gone";
    EXPECT_EQ(root.FileNames(), std::vector<std::string>{"config"});

    // Something else in the entry's place is there, and stays.
    fs::create_directory(path);
    EXPECT_TRUE(AutostartEntryOn(path));
    EXPECT_TRUE(RemoveAutostartEntry(path));
    EXPECT_TRUE(fs::is_directory(path));
    root.Write("config-file", "");
    EXPECT_EQ(WriteAutostartEntry(root.File("config-file/autostart/app.id.desktop"), "[Desktop Entry]\n"),
              std::errc::not_a_directory);
}

}  // namespace
