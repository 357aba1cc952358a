/*
 * Checks that a path is cut just after its last slash and that the running program's directory is
 * absolute and ends in one.
 */
#include "framework/program_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramDir, DirectoryKeepsEverythingUpToTheLastSlash)
{
    // The backslash counts as an ordinary character, and a path without a slash gives an empty
    // directory.
    const struct {
        const char* path;
        const char* directory;
    } cases[] = {
        {"/opt/tidewick/TidewickReporter", "/opt/tidewick/"},
        {"/TidewickReporter", "/"},
        {"/a b/c\\d/e", "/a b/c\\d/"},
        {"TidewickReporter", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DirectoryWithSlash(c.path), c.directory) << c.path;
}

TEST(ProgramDir, TheExecutableDirectoryHoldsThisTestProgram)
{
    const std::string directory = ExecutableDirectory();
    // Stops the test on an empty string, where back() and front() would be undefined.
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '/');
    EXPECT_EQ(directory.front(), '/');
}

}  // namespace
