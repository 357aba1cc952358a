#pragma once

#include <cstddef>
#include <string_view>

// Stored texts are UTF-8 as the page gave them; a byte that starts no valid
// sequence reads as U+FFFD, as the lists show it.
constexpr char32_t kReplacementCharacter = 0xFFFD;

// The first byte beyond ASCII at or after `from`, or the text's size.
std::size_t NextNonAscii(std::string_view text, std::size_t from);

// The code point of the UTF-8 sequence at `at`, moving `at` past it. A byte
// that starts no valid sequence reads as U+FFFD and is passed alone.
char32_t NextCodePoint(std::string_view text, std::size_t& at);

// Writes `codePoint`, a Unicode scalar value, in UTF-8 to `out`; returns
// its length, 1 to 4 bytes.
std::size_t EncodeUtf8(char32_t codePoint, char* out);
