#include "framework/atomic_file.h"
#include "support/failing_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

TEST(AtomicFile, CreatesAndReplacesTheWholeFile)
{
    TempDir dir;
    ASSERT_FALSE(WriteFileAtomically(dir.File("data"), "a long first version"));
    ASSERT_FALSE(WriteFileAtomically(dir.File("data"), "second"));
    EXPECT_EQ(dir.Read("data"), "second");
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"data"});
}

TEST(AtomicFile, AFailedWriteKeepsThePreviousFileAndLeavesNoTemporaryFile)
{
    TempDir dir;
    dir.Write("data", "previous contents");
    for (const std::size_t budget : {std::size_t{0}, std::size_t{3}, std::size_t{4095}}) {
        const std::error_code error =
            WriteFileAtomically(dir.File("data"), std::string(8192, 'x'), WriteFailingAfter(budget));
        EXPECT_EQ(error, std::errc::no_space_on_device) << "budget " << budget;
        EXPECT_EQ(dir.Read("data"), "previous contents");
        EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"data"});
    }
}

TEST(AtomicFile, AMissingDirectoryIsReported)
{
    TempDir dir;
    EXPECT_TRUE(WriteFileAtomically(dir.File("no-such-dir/data"), "x"));
}

// Pieces handed over one by one end up as one file; a producer's own error
// leaves the previous file.
TEST(AtomicFile, StreamedContentsArriveWholeAndAProducerErrorKeepsThePreviousFile)
{
    TempDir dir;
    ASSERT_FALSE(WriteFileAtomically(dir.File("data"), [](const ContentsSink& sink) -> std::error_code {
        for (std::string piece : {"one ", "two ", "three"}) {
            if (const std::error_code error = sink(piece))
                return error;
            EXPECT_TRUE(piece.empty());
        }
        return {};
    }));
    EXPECT_EQ(dir.Read("data"), "one two three");

    const std::error_code error = WriteFileAtomically(dir.File("data"), [](const ContentsSink& sink) {
        std::string half = "half";
        static_cast<void>(sink(half));
        return std::make_error_code(std::errc::not_enough_memory);
    });
    EXPECT_EQ(error, std::errc::not_enough_memory);
    EXPECT_EQ(dir.Read("data"), "one two three");
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"data"});
}

TEST(AtomicFile, OpeningForLoadingTellsAMissingFileFromAnUnreadableOne)
{
    TempDir dir;
    std::error_code error;
    int fd = OpenForLoading(dir.File("created"), error);
    EXPECT_GE(fd, 0);
    EXPECT_FALSE(error);
    ::close(fd);
    EXPECT_TRUE(dir.Exists("created"));

    fd = OpenForLoading(dir.File("no-such-dir/file"), error);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);

    dir.Write("file", "x");
    fd = OpenForLoading(dir.File("file/below"), error);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, std::errc::not_a_directory);
}

TEST(AtomicFile, AKeptCopyNeverReplacesAnEarlierOne)
{
    TempDir dir;
    dir.Write("archive.tw", "first");
    ASSERT_FALSE(KeepCopy(dir.File("archive.tw"), ".damaged"));
    dir.Write("archive.tw.damaged.1", "someone else's");
    // Replaced as the program replaces it: the kept copy may share the old file.
    ASSERT_FALSE(WriteFileAtomically(dir.File("archive.tw"), "second"));
    ASSERT_FALSE(KeepCopy(dir.File("archive.tw"), ".damaged"));

    EXPECT_EQ(dir.Read("archive.tw.damaged"), "first");
    EXPECT_EQ(dir.Read("archive.tw.damaged.1"), "someone else's");
    EXPECT_EQ(dir.Read("archive.tw.damaged.2"), "second");
    EXPECT_EQ(dir.Read("archive.tw"), "second");
}

// Only the writer's own pattern goes: the name, a dot and six letters or
// digits, as a regular file.
TEST(AtomicFile, LeftoverTemporariesAreRemovedAndNearMissesStay)
{
    TempDir dir;
    const std::vector<std::string> leftovers = {"archive.tw.a1B2c3", "archive.tw.XXXXXX", "tw.bin.000000"};
    const std::vector<std::string> nearMisses = {
        "archive.tw",         "archive.tw.damaged", "archive.tw.damaged.1", "archive.tw.abcde",
        "archive.tw.abcdefg", "archive.tw.abc-ef",  "archive.twXabcdef",   "xarchive.tw.abcdef",
        "archive.tw.abcdef~", "tw.bin",             "tw.bin.abcde",        "tw.binXabcdef",
        "other.abcdef"};
    for (const std::string& name : leftovers)
        dir.Write(name, "x");
    for (const std::string& name : nearMisses)
        dir.Write(name, "x");
    std::filesystem::create_directory(dir.File("tw.bin.Subdir"));

    RemoveLeftoverTemporaries(dir.File("archive.tw"));
    RemoveLeftoverTemporaries(dir.File("tw.bin"));

    std::vector<std::string> expected = nearMisses;
    expected.push_back("tw.bin.Subdir");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.FileNames(), expected);
}

}  // namespace
