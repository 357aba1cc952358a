/*
 * Runs a command and collects its output and exit status. A pipe takes both output streams, in the
 * order they are written.
 */
#include "support/run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

ToolRun RunTool(std::vector<std::string> command)
{
    // These point into `command`, which must stay unchanged until the tool has started.
    std::vector<char*> argv;
    for (std::string& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    ToolRun run;
    int output[2];
    if (command.empty() || ::pipe2(output, O_CLOEXEC) != 0)
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    // The write end is closed next: while this process held it, the read loop would never see the
    // end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    // Reading comes before waiting, or a tool that fills the pipe would block for good.
    char buffer[4096];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, static_cast<std::size_t>(got));
    ::close(output[0]);
    int status = 0;
    if (started == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        run.status = WEXITSTATUS(status);
    return run;
}
