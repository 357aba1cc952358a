/*
 * Checks that saving a file swaps in the new contents whole or leaves the old ones alone, and that
 * the helpers around it (opening, keeping copies, sweeping temporaries, resolving links) treat odd
 * paths as callers expect. The tests share no state: each works in temporary directories of its
 * own, calls the functions there, then compares file contents and often the full directory
 * listing, so a stray file fails a test as surely as wrong bytes do. Failures come from write
 * functions handed in place of the real one, or from paths built to be unusable. The functions
 * report through std::error_code, which is false on success, hence ASSERT_FALSE around calls that
 * must work.
 */
#include "framework/atomic_file.h"
#include "support/failing_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

TEST(AtomicFile, CreatesAndReplacesTheWholeFile)
{
    TempDir dir;
    ASSERT_FALSE(WriteFileAtomically(dir.File("data"), "a long first version"));
    // The second text is shorter than the first on purpose: overwriting in place without
    // truncating would leave "second" followed by the tail of the longer one.
    ASSERT_FALSE(WriteFileAtomically(dir.File("data"), "second"));
    EXPECT_EQ(dir.Read("data"), "second");
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"data"});
}

TEST(AtomicFile, AFailedWriteKeepsThePreviousFileAndLeavesNoTemporaryFile)
{
    TempDir dir;
    dir.Write("data", "previous contents");
    // Every budget is below the 8192 bytes to be written, so no round can finish: the failures
    // fall at the very start, after a few bytes, and one byte short of 4096.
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
    // Only the presence of an error is checked here, not which one.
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
            // The sink takes the string's contents and leaves it empty, so a producer can fill the
            // same string again for its next piece. That is why piece is a modifiable copy in the
            // loop.
            EXPECT_TRUE(piece.empty());
        }
        return {};
    }));
    EXPECT_EQ(dir.Read("data"), "one two three");

    const std::error_code error = WriteFileAtomically(dir.File("data"), [](const ContentsSink& sink) {
        std::string half = "half";
        // The sink's result is dropped so that the producer's own error below is the one under
        // test. By then "half" has been handed over, and it must not reach the file.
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
    // A missing file in an existing directory is no error: it is created and an open descriptor
    // comes back, which the caller has to close.
    int fd = OpenForLoading(dir.File("created"), error);
    EXPECT_GE(fd, 0);
    EXPECT_FALSE(error);
    ::close(fd);
    EXPECT_TRUE(dir.Exists("created"));

    fd = OpenForLoading(dir.File("no-such-dir/file"), error);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);

    // A plain file used as a directory gives a different error from a directory that isn't there,
    // and both return -1.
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
    // With ".damaged" taken by the first copy and ".damaged.1" by a foreign file, this copy has to
    // move on to ".damaged.2".
    ASSERT_FALSE(KeepCopy(dir.File("archive.tw"), ".damaged"));

    EXPECT_EQ(dir.Read("archive.tw.damaged"), "first");
    EXPECT_EQ(dir.Read("archive.tw.damaged.1"), "someone else's");
    EXPECT_EQ(dir.Read("archive.tw.damaged.2"), "second");
    EXPECT_EQ(dir.Read("archive.tw"), "second");
}

// Only the writer's own pattern goes: hidden, the name, ".tw-tmp-" and six
// letters or digits, as a regular file of this user. The user's own copies,
// whatever their suffix, stay.
TEST(AtomicFile, LeftoverTemporariesAreRemovedAndEveryOtherFileStays)
{
    TempDir dir;
    const std::vector<std::string> leftovers = {".archive.tw.tw-tmp-a1B2c3", ".archive.tw.tw-tmp-XXXXXX",
                                                ".tw.bin.tw-tmp-000000"};
    // Most of these miss the pattern by one detail: no leading dot, five or seven characters at
    // the end instead of six, a hyphen among the six, something after them, an X where a dot
    // belongs, or an extra character before the name.
    const std::vector<std::string> usersFiles = {
        "archive.tw",
        "archive.tw.backup",
        "archive.tw.bak",
        "archive.tw.abcdef",
        "archive.tw.a1B2c3",
        "archive.tw.damaged",
        "tw.bin",
        "tw.bin.2024Q1",
        "archive.tw.tw-tmp-abcdef",
        ".archive.tw.tw-tmp-abcde",
        ".archive.tw.tw-tmp-abcdefg",
        ".archive.tw.tw-tmp-abc-ef",
        ".archive.tw.tw-tmp-abcdef~",
        ".archive.twXtw-tmp-abcdef",
        "..archive.tw.tw-tmp-abcdef",
        ".xarchive.tw.tw-tmp-abcdef",
        ".tw.bin.tw-tmp-2024Q1.old",
        ".other.tw-tmp-abcdef",
    };
    for (const std::string& name : leftovers)
        dir.Write(name, "x");
    for (const std::string& name : usersFiles)
        dir.Write(name, "x");
    std::vector<std::string> expected = usersFiles;
    // Named like a leftover but no regular file of ours.
    std::filesystem::create_directory(dir.File(".tw.bin.tw-tmp-Subdir"));
    // "Subdir", "Linked" and "Others" are six letters each, so the names match the pattern in full
    // and only the kind of file or its owner can save them.
    std::filesystem::create_symlink("tw.bin", dir.File(".tw.bin.tw-tmp-Linked"));
    expected.insert(expected.end(), {".tw.bin.tw-tmp-Subdir", ".tw.bin.tw-tmp-Linked"});
    // Giving a file to another user normally takes root, so this case is added only when the test
    // runs as root.
    if (::geteuid() == 0) {
        dir.Write(".archive.tw.tw-tmp-Others", "another user's");
        ASSERT_EQ(::chown(dir.File(".archive.tw.tw-tmp-Others").c_str(), 65534, 65534), 0);
        expected.push_back(".archive.tw.tw-tmp-Others");
    }

    // Each call sweeps for one name only, so two are needed to clear all the leftovers, and
    // ".other.tw-tmp-abcdef" survives both.
    RemoveLeftoverTemporaries(dir.File("archive.tw"));
    RemoveLeftoverTemporaries(dir.File("tw.bin"));

    // The listing is compared element by element, so the expected names must be in the same sorted
    // order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.FileNames(), expected);
}

// A killed save leaves exactly the names the sweep removes.
TEST(AtomicFile, TheWritersTemporaryIsHiddenAndSweptAfterAKilledSave)
{
    TempDir dir;
    dir.Write("archive.tw", "previous");
    std::vector<std::string> seen;
    const std::error_code error = WriteFileAtomically(dir.File("archive.tw"), "new contents",
                                                      [&dir, &seen](int, const void*, std::size_t) -> ssize_t {
                                                          // The directory is listed from inside the write, the
                                                          // one moment when the temporary is sure to exist.
                                                          // errno is set after the listing, which could
                                                          // otherwise overwrite it.
                                                          seen = dir.FileNames();
                                                          errno = EIO;
                                                          return -1;
                                                      });
    ASSERT_TRUE(error);
    // An ASSERT, because seen[0] is read next. The temporary comes first in the sorted listing
    // since '.' sorts before 'a'.
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_TRUE(seen[0].starts_with(".archive.tw.tw-tmp-")) << seen[0];
    EXPECT_EQ(seen[0].size(), std::string(".archive.tw.tw-tmp-").size() + 6);
    // The failed save has removed its temporary, so it is put back under the very name the writer
    // chose, tying the sweep's pattern to the writer's real names.
    dir.Write(seen[0], "as a kill leaves it");
    RemoveLeftoverTemporaries(dir.File("archive.tw"));
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"archive.tw"});
}

// A link is followed to the file it leads to, relative to the link's own
// directory; a file still to be made resolves to where it will be.
TEST(AtomicFile, APathResolvesToTheFileItsLinksLeadTo)
{
    TempDir dir;
    // The temporary directory may itself be reached through a link, so results are compared with
    // its canonical path.
    const std::string real = std::filesystem::canonical(dir.path()).string() + "/";
    std::filesystem::create_directory(dir.File("sub"));
    dir.Write("sub/target", "x");
    std::filesystem::create_symlink(dir.File("sub/target"), dir.File("absolute"));
    std::filesystem::create_symlink("sub/target", dir.File("relative"));
    std::filesystem::create_symlink("relative", dir.File("chain"));
    // Read from the link's directory, "sub", this leads up and back to sub/target. Read from the
    // directory above, it would point outside the test's directory.
    std::filesystem::create_symlink("../sub/target", dir.File("sub/up-and-back"));
    std::filesystem::create_symlink("sub/not-yet", dir.File("dangling"));
    std::filesystem::create_symlink("dangling", dir.File("dangling-chain"));
    std::filesystem::create_symlink(dir.File("sub"), dir.File("linked-dir"));

    // Where the directory exists the result is canonical even if the file doesn't:
    // "linked-dir/missing" becomes "sub/missing" under the real path. Where the directory is
    // missing too, the path comes back as it was given.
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
    for (const auto& c : cases)
        EXPECT_EQ(ResolvedPath(c.path), c.resolved) << c.path;
}

// Only a link whose last target is not there names a missing target, as
// absolute as its directories allow.
TEST(AtomicFile, AMissingLinkTargetIsToldFromEveryOtherPath)
{
    TempDir dir;
    const std::string real = std::filesystem::canonical(dir.path()).string() + "/";
    std::filesystem::create_directory(dir.File("sub"));
    dir.Write("sub/target", "x");
    std::filesystem::create_symlink("sub/target", dir.File("to-a-file"));
    std::filesystem::create_symlink("sub", dir.File("to-a-directory"));
    std::filesystem::create_symlink("sub/not-there", dir.File("dangling"));
    std::filesystem::create_symlink("dangling", dir.File("dangling-chain"));
    std::filesystem::create_symlink(dir.File("USB/archive.tw"), dir.File("directory-missing"));
    std::filesystem::create_symlink("USB/archive.tw", dir.File("relative-directory-missing"));
    std::filesystem::create_symlink("sub/target/below", dir.File("below-a-file"));

    // An empty target means the path is no dangling link, whether it exists or is simply absent.
    // The last three links lead into a directory that can't be resolved, so their targets are
    // expected under the directory's path as given, not its canonical form; a relative link is
    // still joined to the directory it sits in.
    const struct {
        std::string path;
        std::string target;
    } cases[] = {
        {dir.File("sub/target"), ""},
        {dir.File("missing"), ""},
        {dir.File("no-such-dir/missing"), ""},
        {dir.File("to-a-file"), ""},
        {dir.File("to-a-directory"), ""},
        {dir.File("dangling"), real + "sub/not-there"},
        {dir.File("dangling-chain"), real + "sub/not-there"},
        {dir.File("directory-missing"), dir.File("USB/archive.tw")},
        {dir.File("relative-directory-missing"), dir.File("USB/archive.tw")},
        {dir.File("below-a-file"), dir.File("sub/target/below")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MissingLinkTarget(c.path), c.target) << c.path;
}

// The append opens the path it is given and nothing a link there leads to.
TEST(AtomicFile, AnAppendRefusesALinkInTheFilesPlace)
{
    TempDir dir;
    dir.Write("other", "0000other");
    std::filesystem::create_symlink(dir.File("other"), dir.File("archive.tw"));
    // 9 is the length of "0000other", so the size fits the linked file and the link alone is left
    // as the reason to refuse. Had it been followed, "other" would no longer read as it did.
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
    elsewhere.Write(".real.tw.tw-tmp-a1B2c3", "leftover");
    elsewhere.Write("real.tw.backup", "the user's copy");
    elsewhere.Write(".other.tw-tmp-abcdef", "someone else's");
    std::filesystem::create_symlink(elsewhere.File("real.tw"), dir.File("archive.tw"));
    // The link's own directory gets a leftover as well, under the link's name. One call must clear
    // both places, each by its own file name: "archive.tw" here and "real.tw" beside the target.
    dir.Write(".archive.tw.tw-tmp-Q9w8E7", "leftover");

    RemoveLeftoverTemporaries(dir.File("archive.tw"));
    EXPECT_EQ(dir.FileNames(), std::vector<std::string>{"archive.tw"});
    EXPECT_EQ(elsewhere.FileNames(), (std::vector<std::string>{".other.tw-tmp-abcdef", "real.tw", "real.tw.backup"}));
}

}  // namespace
