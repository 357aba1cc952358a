#pragma once

#include <string>

// `bytes` written to a new file at `path` and flushed to disk as plainly as
// a file can be: the peer of a save that flushes. False when a step failed.
bool PlainWrite(const std::string& path, const std::string& bytes);
