/*
 * Drives the minisign command line tool to make a key pair and sign files with it. The constructor
 * creates both key files and reads the public key back; Sign then uses the secret key file, which
 * must still be there.
 */
#include "support/minisign_tool.h"

#include "support/run_tool.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// Any status but 0 throws with the tool's output, including the -1 RunTool gives for a tool that
// could not start.
void RunMinisign(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command{"minisign"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ToolRun run = RunTool(std::move(command));
    if (run.status != 0)
        throw std::runtime_error("minisign failed: " + run.output);
}

}  // namespace

// The paths are joined as they are, so `directory` must end with '/'.
MinisignKeyPair::MinisignKeyPair(const std::string& directory, const std::string& name)
    : m_secretKeyFile(directory + name + ".key")
{
    const std::string publicKeyFile = directory + name + ".pub";
    // -f replaces an existing pair, and -W leaves out the password, which would otherwise be asked
    // for.
    RunMinisign({"-G", "-f", "-W", "-p", publicKeyFile, "-s", m_secretKeyFile});
    // The file is a comment line and the key line.
    std::ifstream in(publicKeyFile);
    std::string comment;
    if (!std::getline(in, comment) || !std::getline(in, m_publicKey))
        throw std::runtime_error("minisign wrote no public key");
}

void MinisignKeyPair::Sign(const std::string& file, const std::string& trustedComment, bool legacy) const
{
    std::vector<std::string> arguments{"-S", "-s", m_secretKeyFile, "-m", file, "-t", trustedComment};
    if (legacy)
        arguments.push_back("-l");
    RunMinisign(arguments);
}
