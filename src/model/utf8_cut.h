#pragma once

#include <cstddef>
#include <string_view>

// The first `maxBytes` bytes of `text`, or fewer so that the cut never
// splits a UTF-8 character. Text that is not UTF-8 loses at most three more
// bytes than asked.
std::string_view CutAtCharBoundary(std::string_view text, std::size_t maxBytes);
