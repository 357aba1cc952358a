#pragma once

#include "framework/ascii_case.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Letters compared by their full Unicode case folding, so that "CAFÉ" and
// "Café" are the same text, and so are "STRASSE" and "Straße": the search
// finds by it and the archive list sorts by it.

// What one code point folds to: itself, another, or up to three ("ß" folds
// to "ss").
struct FoldedCodePoints {
    char32_t points[3];
    std::uint8_t count;
};

FoldedCodePoints FoldCodePoint(char32_t codePoint);

// Whether a code point beyond ASCII folds to text with an ASCII letter in
// it, such as the Kelvin sign ("k") or "ß" ("ss").
bool FoldsToAscii(char32_t codePoint);

// Orders two stored UTF-8 texts by their folded code points, a text before
// the longer ones it begins: negative, zero (the same once folded) or
// positive.
int CompareFolded(std::string_view a, std::string_view b);

// Up to sixteen bytes of a text's folding in UTF-8, which orders folded
// texts as their code points do.
constexpr std::size_t kFoldedChunkBytes = 16;
struct FoldedChunk {
    // The bytes, the first the highest: eight in `high`, the next eight in
    // `low`, zeros after them.
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    // How many there are: fewer than sixteen where the folding ends.
    std::uint8_t bytes = 0;
    // Whether the folding goes on beyond them.
    bool more = false;
};

// The chunk at byte `offset` of the text's folding. Texts' chunks at the
// same offset, compared by their bytes, then the shorter first, then those
// that end before those that go on, order the texts as CompareFolded does
// wherever they differ; where they are the same, so is each text's folding
// up to there.
FoldedChunk FoldedChunkAt(std::string_view text, std::size_t offset);
