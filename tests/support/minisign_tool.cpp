/*
 * Makes keys and signatures by running the minisign program, which must be on the PATH.
 * RunMinisign starts it, collects what it prints and throws with that text unless it exits with 0.
 * The key pair's constructor creates the files and keeps the public key line in memory.
 */
#include "support/minisign_tool.h"

#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// posix_spawnp takes the environment as an argument, so the child is handed this process's own.
extern char** environ;

namespace {

// Started with posix_spawn rather than QProcess: the race detector cannot
// follow the clone QProcess makes, and then takes the whole test down.
void RunMinisign(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"minisign"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // These pointers lead into the strings of command, which must not change until the child is
    // started.
    std::vector<char*> argv;
    for (std::string& argument : command)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    int output[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child, while the copies made as
    // its output streams stay open.
    if (::pipe2(output, O_CLOEXEC) != 0)
        throw std::runtime_error("minisign: no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDERR_FILENO);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, "minisign", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    // Reading ends when the last write end is closed, which is why the parent closed its own
    // first. Waiting before reading could hang on a child blocked by a full pipe.
    std::string said;
    char buffer[4096];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, static_cast<std::size_t>(got));
    ::close(output[0]);
    int status = 0;
    if (started != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("minisign failed: " + said);
}

}  // namespace

MinisignKeyPair::MinisignKeyPair(const std::string& directory, const std::string& name)
    : m_secretKeyFile(directory + name + ".key")
{
    const std::string publicKeyFile = directory + name + ".pub";
    RunMinisign({"-G", "-f", "-W", "-p", publicKeyFile, "-s", m_secretKeyFile});
    // The file is a comment line and the key line.
    std::ifstream in(publicKeyFile);
    std::string comment;
    if (!std::getline(in, comment) || !std::getline(in, m_publicKey))
        throw std::runtime_error("minisign wrote no public key");
}

void MinisignKeyPair::Sign(const std::string& file, const std::string& trustedComment, bool legacy) const
{
    // No shell is involved, so spaces in the comment need no quoting.
    std::vector<std::string> arguments{"-S", "-s", m_secretKeyFile, "-m", file, "-t", trustedComment};
    if (legacy)
        arguments.push_back("-l");
    RunMinisign(arguments);
}
