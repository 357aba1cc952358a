#include "support/minisign_tool.h"

#include <QProcess>
#include <QStringList>

#include <fstream>
#include <stdexcept>

namespace {

void RunMinisign(const QStringList& arguments)
{
    QProcess minisign;
    minisign.setProcessChannelMode(QProcess::MergedChannels);
    minisign.start("minisign", arguments);
    if (!minisign.waitForFinished(30000) || minisign.exitStatus() != QProcess::NormalExit || minisign.exitCode() != 0)
        throw std::runtime_error("minisign failed: " + minisign.readAll().toStdString());
}

}  // namespace

MinisignKeyPair::MinisignKeyPair(const std::string& directory, const std::string& name)
    : m_secretKeyFile(directory + name + ".key")
{
    const std::string publicKeyFile = directory + name + ".pub";
    RunMinisign({"-G", "-f", "-W", "-p", QString::fromStdString(publicKeyFile), "-s",
                 QString::fromStdString(m_secretKeyFile)});
    // The file is a comment line and the key line.
    std::ifstream in(publicKeyFile);
    std::string comment;
    if (!std::getline(in, comment) || !std::getline(in, m_publicKey))
        throw std::runtime_error("minisign wrote no public key");
}

void MinisignKeyPair::Sign(const std::string& file, const std::string& trustedComment, bool legacy) const
{
    QStringList arguments{"-S", "-s", QString::fromStdString(m_secretKeyFile), "-m", QString::fromStdString(file),
                          "-t", QString::fromStdString(trustedComment)};
    if (legacy)
        arguments << "-l";
    RunMinisign(arguments);
}
