#include "framework/start_detached.h"
#include "framework/unique_fd.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Records its argument count, its arguments, its own pid, its process
// group and its open descriptors, one per line, in `record` once it is
// done. Started through a descriptor, it is not at a path of its own.
std::string Recorder(const std::string& record)
{
    return "#!/bin/sh\n"
           "{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; echo $$;"
           " cut -d' ' -f5 /proc/$$/stat; ls /proc/$$/fd | tr '\\n' ' '; echo; } > '"
           + record + ".part'\nmv '" + record + ".part' '" + record + "'\n";
}

UniqueFd OpenToRun(const std::string& path)
{
    return UniqueFd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(StartDetachedTest, StartsTheProgramInAGroupOfItsOwnWithNothingToReap)
{
    TempDir dir;
    dir.Write("installer", Recorder(dir.File("installer.ran")));
    ASSERT_EQ(::chmod(dir.File("installer").c_str(), 0700), 0);
    // A descriptor this process would leak if nothing closed it.
    const int leaked = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(leaked, 3);

    const UniqueFd program = OpenToRun(dir.File("installer"));
    const bool started = StartDetached(program.Get(), dir.File("installer"), {"/SILENT"});
    ::close(leaked);
    ASSERT_TRUE(started);
    ASSERT_TRUE(ProcessEventsUntil([&] { return dir.Exists("installer.ran"); }));

    const auto lines = Lines(dir.Read("installer.ran"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "1");
    EXPECT_EQ(lines[1], "/SILENT");
    EXPECT_EQ(lines[3], lines[2]) << "the program leads a process group of its own";
    EXPECT_NE(lines[3], std::to_string(::getpgrp()));
    EXPECT_EQ((" " + lines[4]).find(" " + std::to_string(leaked) + " "), std::string::npos) << lines[4];

    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "a child was left to reap";
}

TEST(StartDetachedTest, FailsForWhatCannotRun)
{
    TempDir dir;
    dir.Write("empty", "");
    ASSERT_EQ(::chmod(dir.File("empty").c_str(), 0700), 0);
    for (const char* name : {"not-executable", "open-for-writing"}) {
        dir.Write(name, Recorder(dir.File(std::string(name) + ".ran")));
        ASSERT_EQ(::chmod(dir.File(name).c_str(), name == std::string("not-executable") ? 0600 : 0700), 0);
    }
    // The system runs no file that someone may still be writing to.
    const UniqueFd writer(::open(dir.File("open-for-writing").c_str(), O_WRONLY | O_CLOEXEC));
    ASSERT_TRUE(writer);

    for (const char* name : {"empty", "not-executable", "open-for-writing", "missing"}) {
        SCOPED_TRACE(name);
        const UniqueFd program = OpenToRun(dir.File(name));
        EXPECT_FALSE(StartDetached(program.Get(), dir.File(name), {"/SILENT"}));
    }
    EXPECT_FALSE(dir.Exists("not-executable.ran"));
    EXPECT_FALSE(dir.Exists("open-for-writing.ran"));
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
}

}  // namespace
