/*
 * Tests how a program's directory is found: cutting a path after its last slash, and resolving the
 * link target of a running program that may have been replaced.
 */
#include "framework/program_dir.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramDir, DirectoryKeepsEverythingUpToTheLastSlash)
{
    // A backslash is an ordinary character in a name here, and a path without a slash has an empty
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
    // Fatal, because back and front are undefined on an empty string.
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '/');
    EXPECT_EQ(directory.front(), '/');
}

// A package upgrade replaces the running program; the path it leaves in
// /proc/self/exe then names its successor.
TEST(ProgramDir, AReplacedProgramIsTheOneNowAtItsPath)
{
    const TempDir root;
    root.Write("replaced", "");
    root.Write("named so (deleted)", "");
    // The kernel adds " (deleted)" to the target of a removed program. The ending is kept if a
    // file of that full name exists and dropped otherwise, even when nothing is at the shorter
    // path either.
    const struct {
        std::string target;
        std::string program;
    } cases[] = {
        {root.File("replaced (deleted)"), root.File("replaced")},
        {root.File("named so (deleted)"), root.File("named so (deleted)")},
        {root.File("replaced"), root.File("replaced")},
        {root.File("gone (deleted)"), root.File("gone")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramAtLinkTarget(c.target), c.program) << c.target;
    EXPECT_EQ(ExecutableDirectory(), DirectoryWithSlash(ExecutablePath()));
}

}  // namespace
