#pragma once

#include <string>

// The question before taking over a lock that names another computer. The
// host name comes from the lock file, which anyone who can write there may
// have written, so it shows in its visible form.
std::string TakeOverLockQuestion(const std::string& host, const std::string& lockPath);
