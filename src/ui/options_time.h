#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// An archive or refresh time as the options dialog accepts it: one to three
// decimal digits, leading zeros allowed, with a value from 1 to 999. No sign,
// no blanks. Anything else gives no value.
std::optional<std::int32_t> ParseOptionsTime(std::string_view text);
