/*
 * Splits each input into a key and a page text, calls FindValue on them and aborts when the result
 * breaks a rule that can be checked without knowing the right value.
 */
#include "net/version_page.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// Input: one byte giving the key's length, the key, then the page text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The length is capped at what is left: a first byte of 200 with 10 bytes after it makes all
    // 10 the key and leaves the text empty.
    const std::size_t keyLength = std::min<std::size_t>(data[0], input.size());
    const std::string_view key = input.substr(0, keyLength);
    const std::string_view text = input.substr(keyLength);

    // A known starting value shows whether a failed search left the caller's string alone.
    const std::string before = "\x01unchanged";
    std::string value = before;
    const bool found = FindValue(text, key, value);

    if (found != (text.find(key) != std::string_view::npos))
        std::abort();
    if (!found) {
        if (value != before)
            std::abort();
        return 0;
    }
    // The value is a stretch of the page before a "-->", trimmed.
    constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";
    if (value.size() > text.size() || text.find(value) == std::string_view::npos)
        std::abort();
    if (value.find("-->") != std::string::npos)
        std::abort();
    if (!value.empty()
        && (kWhiteSpace.find(value.front()) != std::string_view::npos
            || kWhiteSpace.find(value.back()) != std::string_view::npos))
        std::abort();
    return 0;
}
