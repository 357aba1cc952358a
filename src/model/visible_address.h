#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Addresses and host names that others wrote, as a message shows them: a
// control or bidi-control character, which would hide or reorder what the
// box shows, as a `\u202E`-style escape, a byte that is no UTF-8 as `\xFF`,
// and text beyond `kVisibleAddressLength` characters cut in the middle with
// "…", so that the box stays small and quick to lay out.
inline constexpr std::size_t kVisibleAddressLength = 200;

std::string VisibleAddress(std::string_view address);
