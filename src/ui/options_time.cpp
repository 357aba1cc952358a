/*
 * Accumulates decimal digits, after a length check that keeps the value within 999.
 */
#include "ui/options_time.h"

std::optional<std::int32_t> ParseOptionsTime(std::string_view text)
{
    if (text.size() > 3)
        return std::nullopt;
    std::int32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Empty text ends here too, its value still 0.
    if (value < 1)
        return std::nullopt;
    return value;
}
