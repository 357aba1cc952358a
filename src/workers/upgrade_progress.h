#pragma once

#include <cstdint>
#include <vector>

// The installer is read 1024 bytes at a time and every read is reported
// with the total so far in whole KB. The body arrives in pieces of other
// sizes, so the reads are counted from the byte total: as it grows from
// `before` to `after` bytes, one read ends at each multiple of 1024 passed,
// and at the end of the body (`atEnd`) one more takes what is left. Gives
// the KB figure of each of those reads: 1500 bytes make 1, 1; 3000 bytes
// 1, 2, 2; an empty body none.
std::vector<std::int32_t> ReadProgressKilobytes(std::int64_t before, std::int64_t after, bool atEnd);
