#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Case as schemes, host names and other protocol words know it: A-Z and
// a-z alone, the same in every locale. The C library's tolower follows the
// locale, and in Turkish "I" is no capital "i".

inline bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

inline bool IsAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
}

inline char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c & ~0x20) : c;
}

inline std::string AsciiLowered(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), AsciiLower);
    return lowered;
}

inline std::string AsciiUppered(std::string_view text)
{
    std::string uppered(text);
    std::transform(uppered.begin(), uppered.end(), uppered.begin(), AsciiUpper);
    return uppered;
}

// Whether `text` begins with `lowerPrefix` (written in lower case) in any
// case.
inline bool StartsWithAsciiNoCase(std::string_view text, std::string_view lowerPrefix)
{
    return text.size() >= lowerPrefix.size()
           && std::equal(lowerPrefix.begin(), lowerPrefix.end(), text.begin(),
                         [](char expected, char actual) { return AsciiLower(actual) == expected; });
}
