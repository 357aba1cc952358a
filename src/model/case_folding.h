#pragma once

#include <cstdint>
#include <string_view>

// Letters compared by their Unicode case folding, so that "CAFÉ" and "Café"
// are the same text: the search finds by it and the archive list sorts by
// it.

inline char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c | 0x20) : c;
}

// `codePoint` folded by Unicode's simple case folding.
char32_t FoldedCodePoint(char32_t codePoint);

// Orders two stored UTF-8 texts by their folded code points, a text before
// the longer ones it begins: negative, zero (the same once folded) or
// positive.
int CompareFolded(std::string_view a, std::string_view b);

// The first eight bytes of the text's folding in UTF-8, the first byte the
// highest, zeros where the folding is shorter. Where two texts' keys
// differ, they order the texts as CompareFolded does, so a sort compares
// whole texts only where their keys are equal.
std::uint64_t FoldedPrefixKey(std::string_view text);
