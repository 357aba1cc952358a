/*
 * Runs the options store against a real temporary directory. RestoreOptions reads tw.bin into the
 * global AppOptions, SaveOptions writes it back, and both find the directory through
 * g_fileLocations. These globals and g_pMainWnd are shared by the tests, so the fixture puts them
 * back before and after a test body. The handle in g_pMainWnd decides whether a failure is shown,
 * and the tests watch recorded message boxes or the messages a window receives. RestoreOptions has
 * to come before the saves: what it found (a readable file, a directory, a link without a target)
 * decides what later saves may do.
 */
#include "common/app_options.h"
#include "common/globals.h"
#include "common/messages.h"
#include "framework/main_window_ref.h"
#include "framework/window_registry.h"
#include "model/options_store.h"
#include "support/message_box_recorder.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The order is the one in which a save writes the options. With no filters stored, no FilterType
// or FilterValue line follows WindowY.
constexpr char kDefaultFile[] =
    "ArchiveImediate=1\r\nArchiveTime=4\r\nArchiveUnits=1\r\nAutoArchive=1\r\nMinToTray=1\r\n"
    "RefreshTime=10\r\nRefreshUnits=0\r\nWindowX=0\r\nWindowY=0\r\n";

// dir and boxes are members, so they exist before SetUp runs and are destroyed after TearDown. The
// globals therefore stop pointing at the directory before its object goes.
class OptionsStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Assigning a whole new value also resets the locations not named here, so nothing set by
        // an earlier test remains.
        g_fileLocations = {.settingsDir = dir.path()};
        g_pMainWnd.Reset();
        ResetOptions();
    }
    void TearDown() override
    {
        g_fileLocations = {};
        g_pMainWnd.Reset();
        ResetOptions();
    }
    // The window position and the filters are cleared by hand, so the result does not depend on
    // whether SetDefaults touches them.
    static void ResetOptions()
    {
        AppOptions.WindowX = 0;
        AppOptions.WindowY = 0;
        AppOptions.Filters.clear();
        AppOptions.SetDefaults();
    }

    TempDir dir;
    MessageBoxRecorder boxes;
};

TEST_F(OptionsStoreTest, AFirstRunCreatesAnEmptyFileAndSavesTheNineDefaultLines)
{
    // The directory starts empty. Loading creates the file without writing the defaults into it;
    // they reach the disk with the save below.
    RestoreOptions();
    EXPECT_TRUE(dir.Exists("tw.bin"));
    EXPECT_EQ(dir.Read("tw.bin"), "");
    EXPECT_EQ(AppOptions.RefreshTime, 10);

    SaveOptions();
    EXPECT_EQ(dir.Read("tw.bin"), kDefaultFile);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(OptionsStoreTest, TheFileIsReadAndWrittenInTheSettingsDirectory)
{
    dir.Write("tw.bin", "RefreshTime=25\r\nWindowX=100\r\nFilterType=1\r\nFilterValue=http://x/\r\n");
    RestoreOptions();
    EXPECT_EQ(AppOptions.RefreshTime, 25);
    EXPECT_EQ(AppOptions.WindowX, 100);
    ASSERT_EQ(AppOptions.Filters.size(), 1u);

    // Changed after loading, so the save has to combine values from the file with one set in
    // memory.
    AppOptions.WindowY = 50;
    SaveOptions();
    EXPECT_NE(dir.Read("tw.bin").find("RefreshTime=25\r\n"), std::string::npos);
    // The searched text runs across three lines, so it also proves the order: the filters come
    // straight after WindowY.
    EXPECT_NE(dir.Read("tw.bin").find("WindowY=50\r\nFilterType=1\r\nFilterValue=http://x/\r\n"), std::string::npos);
}

// A missing directory makes both creating and writing the file fail.
TEST_F(OptionsStoreTest, FailuresAreShownOnlyWhileTheMainWindowExists)
{
    g_fileLocations.settingsDir = dir.File("missing/");

    // SetUp left no window set, so the save's failure is seen in the returned error code and in no
    // box.
    RestoreOptions();
    EXPECT_TRUE(SaveOptions());
    EXPECT_TRUE(boxes.texts.empty()) << "before the window, failures are silent";

    // No endpoint stands behind the handle 1; that it is set is enough for a failing save to show
    // its box.
    g_pMainWnd.Set(1);
    // This load fails as well, yet one text is expected below: a load that fails shows no box of
    // its own.
    RestoreOptions();
    EXPECT_EQ(SaveOptions(), std::errc::no_such_file_or_directory);
    const std::vector<std::string> expected = {
        "Error saving options!\nCannot save " + dir.File("missing/tw.bin") + ": "
        + std::make_error_code(std::errc::no_such_file_or_directory).message()
        + ". Nothing is lost while the program runs: it tries again when it ends."};
    EXPECT_EQ(boxes.texts, expected);

    g_pMainWnd.Close();
    EXPECT_TRUE(SaveOptions()) << "the failure still reaches the caller";
    EXPECT_EQ(boxes.texts.size(), 1u) << "after the window, failures are silent";
}

// Told when saving starts to fail, and again only after a save has worked.
TEST_F(OptionsStoreTest, AFailingSaveIsShownOncePerRunOfFailures)
{
    // The directory has to exist while RestoreOptions runs, so that the load succeeds and the
    // failures below come from saving.
    g_fileLocations.settingsDir = dir.File("sub/");
    std::filesystem::create_directory(dir.File("sub"));
    RestoreOptions();
    g_pMainWnd.Set(1);
    std::filesystem::remove_all(dir.File("sub"));
    // Attempts 0 and 1 fail with the directory gone and share one box. Attempt 2 finds it again,
    // succeeds and adds none. Attempt 3 starts a new run of failures, so the count becomes 2.
    const std::size_t shownAfter[] = {1, 1, 1, 2};
    for (std::size_t attempt = 0; attempt < std::size(shownAfter); ++attempt) {
        if (attempt == 2)
            std::filesystem::create_directory(dir.File("sub"));
        if (attempt == 3)
            std::filesystem::remove_all(dir.File("sub"));
        EXPECT_EQ(static_cast<bool>(SaveOptions()), attempt != 2) << "attempt " << attempt;
        EXPECT_EQ(boxes.texts.size(), shownAfter[attempt]) << "attempt " << attempt;
    }
}

// tw.bin leads elsewhere: it is read there, saved there with the temporary
// beside it, and the link stays a link.
TEST_F(OptionsStoreTest, ASymlinkedFileIsSavedWhereTheLinkLeads)
{
    TempDir elsewhere;
    elsewhere.Write("settings", "RefreshTime=25\r\n");
    std::filesystem::create_symlink(elsewhere.File("settings"), dir.File("tw.bin"));
    RestoreOptions();
    EXPECT_EQ(AppOptions.RefreshTime, 25);
    // The target is made canonical too, because the path of the temporary directory may itself
    // contain links.
    EXPECT_EQ(SettingsFilePath(), std::filesystem::canonical(elsewhere.File("settings")).string());

    AppOptions.WindowX = 70;
    ASSERT_FALSE(SaveOptions());
    EXPECT_NE(elsewhere.Read("settings").find("RefreshTime=25\r\n"), std::string::npos);
    EXPECT_NE(elsewhere.Read("settings").find("WindowX=70\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("tw.bin")));
    // One name on either side shows that the temporary file is gone from both directories.
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"tw.bin"});
    EXPECT_EQ(elsewhere.FileNames(), std::vector<std::string>{"settings"});
}

// Records the id of every message, but a text only for those that carry a StringPayload, so the
// two lists can differ in length.
class TextWindow : public MessageReceiver {
public:
    void WindowProc(Message message) override
    {
        ids.push_back(message.id);
        if (auto text = message.Take<StringPayload>())
            texts.push_back(text->text);
    }
    std::vector<unsigned> ids;
    std::vector<std::string> texts;
};

// A directory in place of the file exists and cannot be read as one: neither
// a save at the end nor one from the options dialog replaces it, and the
// window is told once, with the path and the reason.
TEST_F(OptionsStoreTest, AFileThatCannotBeReadIsNeverWrittenAndTheWindowIsToldOnce)
{
    // A directory makes reading fail even for root, whom file permissions would not stop.
    std::filesystem::create_directory(dir.File("tw.bin"));
    RestoreOptions();
    EXPECT_EQ(AppOptions.RefreshTime, 10) << "the defaults stay";

    TextWindow window;
    WindowEndpoint endpoint(window);
    // The window is set after the load, so the failure has to be remembered until
    // TellIfSettingsUnreadable reports it.
    g_pMainWnd.Set(endpoint.Handle());
    TellIfSettingsUnreadable();
    SaveOptions();
    // The message arrives through the event loop. One more round of events after the first text
    // gives a second message the chance to show up, without which "once" would prove little.
    ASSERT_TRUE(ProcessEventsUntil([&] { return !window.texts.empty(); }));
    QCoreApplication::processEvents();

    EXPECT_EQ(window.ids, std::vector<unsigned>{WM_FILE_UNREADABLE});
    ASSERT_EQ(window.texts.size(), 1u);
    EXPECT_NE(window.texts.front().find(dir.File("tw.bin")), std::string::npos) << window.texts.front();
    EXPECT_NE(window.texts.front().find(std::make_error_code(std::errc::is_a_directory).message()), std::string::npos)
        << window.texts.front();
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("tw.bin")));
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"tw.bin"});
}

// tw.bin leads to a disk that is not mounted: nothing is read or made, the
// window is told once naming the link and its target, saves fail without a
// box, and once the target is back the settings there stay until the user
// chooses options, which are then saved there, the link staying a link.
TEST_F(OptionsStoreTest, ALinkWhoseTargetIsMissingIsToldOnceAndSavedThereOnceBack)
{
    TempDir elsewhere;
    const std::string target = elsewhere.File("USB/tw.bin");
    std::filesystem::create_symlink(target, dir.File("tw.bin"));
    RestoreOptions();
    EXPECT_EQ(AppOptions.RefreshTime, 10) << "the defaults stand";
    EXPECT_TRUE(SettingsTargetMissing());
    EXPECT_EQ(SettingsLinkPath(), dir.File("tw.bin"));

    TextWindow window;
    WindowEndpoint endpoint(window);
    g_pMainWnd.Set(endpoint.Handle());
    TellIfSettingsUnreadable();
    EXPECT_EQ(SaveOptions(), std::errc::no_such_file_or_directory);
    ASSERT_TRUE(ProcessEventsUntil([&] { return !window.texts.empty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.ids, std::vector<unsigned>{WM_FILE_UNREADABLE});
    ASSERT_EQ(window.texts.size(), 1u);
    EXPECT_EQ(window.texts.front(), dir.File("tw.bin") + " points to " + target
                                        + ", which is not there; nothing is lost while the program runs, and the "
                                          "options set in this run are written there once it is back");
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("tw.bin")));
    // The failed save must not create the missing USB directory in place of the absent disk.
    EXPECT_EQ(elsewhere.FileNames(), std::vector<std::string>{});

    std::filesystem::create_directory(elsewhere.File("USB"));
    EXPECT_EQ(SaveOptions(), std::errc::no_such_file_or_directory) << "a directory alone is no target";
    elsewhere.Write("USB/tw.bin", "RefreshTime=25\r\n");
    AppOptions.WindowX = 70;
    // The save reports success but leaves the file alone. The target was not read in this run, so
    // AppOptions holds the defaults plus WindowX=70, and writing them would turn RefreshTime=25
    // into 10.
    ASSERT_FALSE(SaveOptions());
    EXPECT_EQ(elsewhere.Read("USB/tw.bin"), "RefreshTime=25\r\n") << "the defaults replaced the user's settings";
    // Options the user has chosen may replace the file, and this save also ends the state in which
    // the target counts as missing.
    ASSERT_FALSE(SaveChosenOptions());
    EXPECT_FALSE(SettingsTargetMissing());
    EXPECT_NE(elsewhere.Read("USB/tw.bin").find("WindowX=70\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("tw.bin")));
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"tw.bin"});
    EXPECT_TRUE(boxes.texts.empty());
}

// The order of the two rounds matters: the first finds no file and creates it empty, and the
// second then reads that file.
TEST_F(OptionsStoreTest, AReadableOrMissingFileIsNotReported)
{
    TextWindow window;
    WindowEndpoint endpoint(window);
    g_pMainWnd.Set(endpoint.Handle());
    for (const bool missing : {true, false}) {
        RestoreOptions();
        TellIfSettingsUnreadable();
        // Lets a posted message arrive; without it the list would be empty even if one had been
        // sent.
        QCoreApplication::processEvents();
        EXPECT_TRUE(window.ids.empty()) << (missing ? "missing" : "readable");
    }
}

}  // namespace
