/*
 * Tests a file that is written, sealed and then started through its descriptor. The first test
 * runs a script and an ELF program this way after trying to change the sealed bytes; the second
 * shows that sealing can fail.
 */
#include "framework/sealed_file.h"
#include "framework/start_detached.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A program of either kind the system runs, written into a sealed file and
// started from it; after the seal no way in changes it.
TEST(SealedFileTest, RunsWhatWasWrittenWhetherProgramOrScriptAndNothingChangesItOnceSealed)
{
    TempDir dir;
    const struct {
        const char* kind;
        // Both programs leave the same line, "1 /SILENT": the script counts and prints its
        // arguments, while the copied shell gets the line as a command.
        std::string bytes;
        std::vector<std::string> arguments;
    } programs[] = {
        {"script", "#!/bin/sh\necho \"$#\" \"$@\" > '" + dir.File("ran") + "'\n", {"/SILENT"}},
        {"ELF program", FileBytes("/bin/sh"), {"-c", "echo 1 /SILENT > '" + dir.File("ran") + "'"}},
    };
    for (const auto& program : programs) {
        SCOPED_TRACE(program.kind);
        std::error_code error;
        std::optional<SealedFile> file = SealedFile::Create("installer", error);
        ASSERT_TRUE(file) << error.message();
        ASSERT_TRUE(file->Write(program.bytes));
        ASSERT_TRUE(file->Seal());

        const int sealed = file->Descriptor();
        EXPECT_FALSE(file->Write("more"));
        // The attempts cover overwriting, shrinking, growing to 1 MiB and mapping for shared
        // writing.
        EXPECT_EQ(::pwrite(sealed, "x", 1, 0), -1);
        EXPECT_NE(::ftruncate(sealed, 0), 0);
        EXPECT_NE(::fallocate(sealed, 0, 0, 1 << 20), 0);
        EXPECT_EQ(::mmap(nullptr, 1, PROT_READ | PROT_WRITE, MAP_SHARED, sealed, 0), MAP_FAILED);
        // Adding an empty set of seals would change nothing, yet it is refused once further
        // sealing is barred.
        EXPECT_NE(::fcntl(sealed, F_ADD_SEALS, 0), 0) << "the seals themselves are sealed";

        ::unlink(dir.File("ran").c_str());
        // The output file was removed just before, so what the script left cannot pass for the
        // second program's.
        ASSERT_TRUE(StartDetached(sealed, "installer", program.arguments));
        // The shell creates the file before echo fills it, so the wait is for the closing newline
        // and not just for the file.
        ASSERT_TRUE(ProcessEventsUntil([&] { return dir.Exists("ran") && dir.Read("ran").ends_with("\n"); }));
        EXPECT_EQ(dir.Read("ran"), "1 /SILENT\n");
        EXPECT_EQ(::fcntl(sealed, F_GETFD), FD_CLOEXEC) << "no other start inherits it";
    }
}

// A writable mapping made before the seal could change the bytes after it:
// then there is no seal.
TEST(SealedFileTest, AWritableMappingPreventsTheSeal)
{
    std::error_code error;
    std::optional<SealedFile> file = SealedFile::Create("installer", error);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write("#!/bin/sh\n"));
    // The kernel refuses a seal against writing while a shared writable mapping exists.
    void* mapped = ::mmap(nullptr, 10, PROT_READ | PROT_WRITE, MAP_SHARED, file->Descriptor(), 0);
    ASSERT_NE(mapped, MAP_FAILED);
    EXPECT_FALSE(file->Seal());
    ::munmap(mapped, 10);
}

}  // namespace
