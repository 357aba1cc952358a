/*
 * Runs the file-writing functions against real directories and judges them by what is left on
 * disk. Every test starts from its own TempDir, calls the function under test and then looks at
 * its result, the contents of the files, or the full list of names in the directory. Comparing the
 * whole list is what makes a stray temporary file visible. The write and copy functions report
 * through std::error_code, so ASSERT_FALSE on a call means that it succeeded.
 */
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
    // The second text is shorter on purpose: written over the first one in place without
    // truncation, it would leave "second first version".
    ASSERT_FALSE(WriteFileAtomically(dir.File("data"), "second"));
    EXPECT_EQ(dir.Read("data"), "second");
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"data"});
}

TEST(AtomicFile, AFailedWriteKeepsThePreviousFileAndLeavesNoTemporaryFile)
{
    TempDir dir;
    dir.Write("data", "previous contents");
    // The budgets run from zero to one short of half the 8192 bytes offered, so every round has to
    // fail. The rounds share one directory, so a temporary left by one would also show in the
    // next.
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
    // Checks only that some error comes back, not which one.
    EXPECT_TRUE(WriteFileAtomically(dir.File("no-such-dir/data"), "x"));
}

// Pieces handed over one by one end up as one file; a producer's own error
// leaves the previous file.
TEST(AtomicFile, StreamedContentsArriveWholeAndAProducerErrorKeepsThePreviousFile)
{
    TempDir dir;
    // The return type is spelled out because the lambda also ends in "return {}", from which no
    // type can be deduced.
    ASSERT_FALSE(WriteFileAtomically(dir.File("data"), [](const ContentsSink& sink) -> std::error_code {
        for (std::string piece : {"one ", "two ", "three"}) {
            if (const std::error_code error = sink(piece))
                return error;
            // The sink takes a modifiable string and hands it back empty after a successful call,
            // so a producer can refill the same buffer.
            EXPECT_TRUE(piece.empty());
        }
        return {};
    }));
    EXPECT_EQ(dir.Read("data"), "one two three");

    const std::error_code error = WriteFileAtomically(dir.File("data"), [](const ContentsSink& sink) {
        std::string half = "half";
        // The sink's result is dropped because the error under test is the producer's own,
        // returned after data has already been handed over. "half" must not reach the file.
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
    // Opening a missing file creates it, so success here means both a valid descriptor and a new
    // file on disk.
    int fd = OpenForLoading(dir.File("created"), error);
    EXPECT_GE(fd, 0);
    EXPECT_FALSE(error);
    ::close(fd);
    EXPECT_TRUE(dir.Exists("created"));

    fd = OpenForLoading(dir.File("no-such-dir/file"), error);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);

    // A regular file standing where a directory is needed must give a different error from a
    // directory that is absent.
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
    // Takes the first numbered name. With ".damaged" and ".damaged.1" both in use, the second copy
    // has to land on ".damaged.2".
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
    // Each name breaks the pattern in one way, such as five or seven characters after the dot, a
    // dash among them, another character for the dot, or a different base name. "damaged" has
    // seven letters, which is what keeps a kept copy from being taken for a temporary.
    const std::vector<std::string> nearMisses = {
        "archive.tw",         "archive.tw.damaged", "archive.tw.damaged.1", "archive.tw.abcde",
        "archive.tw.abcdefg", "archive.tw.abc-ef",  "archive.twXabcdef",   "xarchive.tw.abcdef",
        "archive.tw.abcdef~", "tw.bin",             "tw.bin.abcde",        "tw.binXabcdef",
        "other.abcdef"};
    for (const std::string& name : leftovers)
        dir.Write(name, "x");
    for (const std::string& name : nearMisses)
        dir.Write(name, "x");
    // "Subdir" is six letters and fits the pattern by name, so only its being a directory saves
    // it.
    std::filesystem::create_directory(dir.File("tw.bin.Subdir"));

    RemoveLeftoverTemporaries(dir.File("archive.tw"));
    RemoveLeftoverTemporaries(dir.File("tw.bin"));

    std::vector<std::string> expected = nearMisses;
    expected.push_back("tw.bin.Subdir");
    // The vectors are compared in order, so the expected names have to be sorted like the listing.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.FileNames(), expected);
}

// A link is followed to the file it leads to, relative to the link's own
// directory; a file still to be made resolves to where it will be.
TEST(AtomicFile, APathResolvesToTheFileItsLinksLeadTo)
{
    TempDir dir;
    // The temporary directory may itself be reached through a link, so the expected paths are
    // built from its canonical form.
    const std::string real = std::filesystem::canonical(dir.path()).string() + "/";
    std::filesystem::create_directory(dir.File("sub"));
    dir.Write("sub/target", "x");
    std::filesystem::create_symlink(dir.File("sub/target"), dir.File("absolute"));
    std::filesystem::create_symlink("sub/target", dir.File("relative"));
    std::filesystem::create_symlink("relative", dir.File("chain"));
    // Resolved from "sub", where the link lies, this goes up and back down to "sub/target";
    // resolved from the directory above, it would miss.
    std::filesystem::create_symlink("../sub/target", dir.File("sub/up-and-back"));
    std::filesystem::create_symlink("sub/not-yet", dir.File("dangling"));
    std::filesystem::create_symlink("dangling", dir.File("dangling-chain"));
    std::filesystem::create_symlink(dir.File("sub"), dir.File("linked-dir"));

    const struct {
        std::string path;
        std::string resolved;
    } cases[] = {
        {dir.File("sub/target"), real + "sub/target"},
        {dir.File("absolute"), real + "sub/target"},
        {dir.File("relative"), real + "sub/target"},
        {dir.File("chain"), real + "sub/target"},
        {dir.File("sub/up-and-back"), real + "sub/target"},
        {dir.File("linked-dir/target"), real + "sub/target"},
        {dir.File("missing"), real + "missing"},
        {dir.File("linked-dir/missing"), real + "sub/missing"},
        {dir.File("dangling"), real + "sub/not-yet"},
        {dir.File("dangling-chain"), real + "sub/not-yet"},
        {dir.File("no-such-dir/file"), dir.File("no-such-dir/file")},
    };
    // The last case expects the path back exactly as given, not in canonical form, because its
    // directory does not exist.
    for (const auto& c : cases)
        EXPECT_EQ(ResolvedPath(c.path), c.resolved) << c.path;
}

// The append opens the path it is given and nothing a link there leads to.
TEST(AtomicFile, AnAppendRefusesALinkInTheFilesPlace)
{
    TempDir dir;
    dir.Write("other", "0000other");
    std::filesystem::create_symlink(dir.File("other"), dir.File("archive.tw"));
    // "0000other" is 9 bytes long and "1111" is as long as its leading zeros, so a write through
    // the link would show in the file. The expected error is ELOOP, which open gives for a link
    // when told not to follow one.
    EXPECT_EQ(AppendThenWriteHeader(dir.File("archive.tw"), 9, "tail", "1111"),
              std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(dir.Read("other"), "0000other");
}

// A save through a link writes its temporary beside the file the link leads
// to; a killed one leaves it there.
TEST(AtomicFile, LeftoverTemporariesBesideALinkedFileAreRemovedToo)
{
    TempDir dir;
    TempDir elsewhere;
    elsewhere.Write("real.tw", "x");
    elsewhere.Write("real.tw.a1B2c3", "leftover");
    elsewhere.Write("other.abcdef", "someone else's");
    // The base names differ on the two sides: leftovers beside the link start with "archive.tw",
    // those beside its target with "real.tw". Both must be cleared by the one call on the link's
    // path.
    std::filesystem::create_symlink(elsewhere.File("real.tw"), dir.File("archive.tw"));
    dir.Write("archive.tw.Q9w8E7", "leftover");

    RemoveLeftoverTemporaries(dir.File("archive.tw"));
    // The link itself has to survive the cleaning.
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"archive.tw"});
    EXPECT_EQ(elsewhere.FileNames(), (std::vector<std::string>{"other.abcdef", "real.tw"}));
}

}  // namespace
