#include "framework/atomic_file.h"
#include "support/failing_io.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

}  // namespace
