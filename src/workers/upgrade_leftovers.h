#pragma once

#include <string>

// Removes what earlier runs left of their upgrade downloads in
// `downloadDir`: each directory of this user named kInstallerDirectoryPrefix
// and six letters or digits, with the installer file in it. Links are
// never followed; a directory that holds anything else stays, and so does
// every other entry of `downloadDir`.
void RemoveUpgradeLeftovers(const std::string& downloadDir);
