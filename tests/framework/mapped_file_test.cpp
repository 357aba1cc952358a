/*
 * Tests which bytes a MappedFile gives out once the file under it has been cut, grown, removed or
 * replaced, how a grown file is mapped again, and which paths are refused. The tests map through
 * Mapped, which expects success, and the refusals call Map directly to see the error. A RoomFor
 * function says how many bytes to map beyond the file's present size.
 */
#include "framework/mapped_file.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Without room the mapping ends where the file ended, so bytes added later are out of its reach.
std::uint64_t NoRoom(std::uint64_t)
{
    return 0;
}

// With this room a file of 10 bytes has a MappedSize of 4106, while SizeWhenMapped stays 10.
std::uint64_t APage(std::uint64_t)
{
    return 4096;
}

std::shared_ptr<const MappedFile> Mapped(const std::string& path, MappedFile::RoomFor room = NoRoom)
{
    std::error_code error;
    std::shared_ptr<const MappedFile> mapped = MappedFile::Map(path, room, error);
    // A fatal assertion needs a function that returns void, so this one does not stop the test;
    // the callers check the pointer themselves.
    EXPECT_FALSE(error) << path << ": " << error.message();
    return mapped;
}

// What happens to the file after it was mapped, and which bytes the
// mapping then gives up to where.
TEST(MappedFile, GivesOnlyBytesTheFileStillHolds)
{
    const std::string bytes = "0123456789";
    const struct {
        const char* what;
        void (*meanwhile)(const TempDir& dir);
        std::uint64_t end;
        // All bytes up to end or none: with 4 bytes left, asking for 10 gives "" and not "0123".
        std::string_view read;
        MappedFile::RoomFor room = NoRoom;
    } cases[] = {
        {"nothing", nullptr, 10, bytes},
        {"nothing, a part", nullptr, 4, "0123"},
        {"nothing, past the end", nullptr, 11, ""},
        {"cut short", [](const TempDir& dir) { std::filesystem::resize_file(dir.File("file"), 4); }, 10, ""},
        {"cut short, what is left", [](const TempDir& dir) { std::filesystem::resize_file(dir.File("file"), 4); }, 4,
         "0123"},
        {"emptied", [](const TempDir& dir) { dir.Write("file", ""); }, 1, ""},
        {"grown", [](const TempDir& dir) { dir.Write("file", "0123456789abc"); }, 13, ""},
        {"grown into the room mapped", [](const TempDir& dir) { dir.Write("file", "0123456789abc"); }, 13,
         "0123456789abc", APage},
        {"room mapped, past the end", nullptr, 11, "", APage},
        {"removed", [](const TempDir& dir) { std::filesystem::remove(dir.File("file")); }, 10, bytes},
        {"replaced",
         [](const TempDir& dir) {
             // The rename puts another file at the path. The mapping keeps the old one alive, as
             // it does after a removal, so the old bytes are still expected.
             dir.Write("other", "another file");
             std::filesystem::rename(dir.File("other"), dir.File("file"));
         },
         10, bytes},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.Write("file", bytes);
        const std::shared_ptr<const MappedFile> mapped = Mapped(dir.File("file"), c.room);
        ASSERT_TRUE(mapped) << c.what;
        EXPECT_EQ(mapped->MappedSize(), bytes.size() + c.room(bytes.size())) << c.what;
        EXPECT_EQ(mapped->SizeWhenMapped(), bytes.size()) << c.what;
        if (c.meanwhile)
            c.meanwhile(dir);
        // Compared byte by byte: a page past the file's end would end the
        // test here.
        EXPECT_EQ(mapped->BytesUpTo(c.end), c.read) << c.what;
    }
}

TEST(MappedFile, AGrownFileIsMappedAgainFromTheSameOpenFile)
{
    TempDir dir;
    dir.Write("file", "0123");
    const std::shared_ptr<const MappedFile> mapped = Mapped(dir.File("file"));
    ASSERT_TRUE(mapped);
    dir.Write("file", "0123456");
    // Once the file is moved, nothing is left at the old path, so opening it again by name could
    // not succeed.
    std::filesystem::rename(dir.File("file"), dir.File("moved"));
    std::error_code error;
    const std::shared_ptr<const MappedFile> grown = mapped->Grown(NoRoom, error);
    ASSERT_TRUE(grown) << error.message();
    EXPECT_EQ(grown->BytesUpTo(7), "0123456");
    EXPECT_EQ(grown->Inode(), mapped->Inode());
    // The older mapping stays usable beside the new one.
    EXPECT_EQ(mapped->BytesUpTo(4), "0123");
}

TEST(MappedFile, OnlyARegularFileIsMapped)
{
    TempDir dir;
    dir.Write("empty", "");
    const std::shared_ptr<const MappedFile> empty = Mapped(dir.File("empty"));
    ASSERT_TRUE(empty);
    // mmap refuses a length of zero, so an empty file is a case of its own: a valid object with no
    // bytes.
    EXPECT_EQ(empty->MappedSize(), 0u);
    EXPECT_EQ(empty->BytesUpTo(0), "");

    std::filesystem::create_directory(dir.File("directory"));
    // The link leads to a file that can be mapped, so the refusal is about the link itself. The
    // expected error is ELOOP, which open gives for a link under O_NOFOLLOW.
    std::filesystem::create_symlink(dir.File("empty"), dir.File("link"));
    const struct {
        const char* name;
        std::errc error;
    } refused[] = {
        {"missing", std::errc::no_such_file_or_directory},
        {"directory", std::errc::is_a_directory},
        {"link", std::errc::too_many_symbolic_link_levels},
    };
    for (const auto& r : refused) {
        std::error_code error;
        EXPECT_FALSE(MappedFile::Map(dir.File(r.name), NoRoom, error)) << r.name;
        EXPECT_EQ(error, r.error) << r.name;
    }
}

}  // namespace
