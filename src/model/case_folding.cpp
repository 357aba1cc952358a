/*
 * Orders UTF-8 texts by their case folding, either by comparing two of them directly or by cutting
 * sixteen-byte keys from one. FoldCodePoint holds the table look-up; FoldedReader decodes a text,
 * folds each code point and hands the results out singly, so its callers need not care that a
 * letter may fold to two or three. CompareFolded and FoldedChunkAt both run on that reader and
 * both have a shorter path for ASCII.
 */
#include "model/case_folding.h"

#include "model/utf8_decode.h"

#include <algorithm>

namespace {

#include "model/case_folding_table.inc"

// The folded code points of a UTF-8 text one at a time, however many each
// of its own code points folds to.
class FoldedReader {
public:
    explicit FoldedReader(std::string_view text) : m_text(text) {}

    bool AtEnd() const { return m_next == m_folded.count && m_at == m_text.size(); }
    // Whether the next one comes straight from an ASCII byte.
    bool AtAsciiByte() const
    {
        return m_next == m_folded.count && m_at < m_text.size() && static_cast<unsigned char>(m_text[m_at]) < 0x80;
    }
    // Call it only after AtAsciiByte() returned true: it checks neither for the end of the text
    // nor for points still waiting from the last folding.
    char32_t AsciiByte() { return static_cast<unsigned char>(AsciiLower(m_text[m_at++])); }
    // Not at the end.
    char32_t Next()
    {
        if (m_next == m_folded.count) {
            m_folded = FoldCodePoint(NextCodePoint(m_text, m_at));
            m_next = 0;
        }
        return m_folded.points[m_next++];
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
    // A count of zero equals `m_next`, so the first Next() decodes rather than handing out an
    // empty point.
    FoldedCodePoints m_folded{{}, 0};
    std::uint8_t m_next = 0;
};

}  // namespace

FoldedCodePoints FoldCodePoint(char32_t codePoint)
{
    if (codePoint < 0x80)
        return {{static_cast<unsigned char>(AsciiLower(static_cast<char>(codePoint))), 0, 0}, 1};
    if (codePoint < kFoldingLimit) {
        // The block number picks a row and the remainder an entry in it. Entries count from 1,
        // because 0 means that the code point folds to itself.
        const std::uint16_t index = kFoldingRows[kFoldingBlocks[codePoint / kFoldingBlock]][codePoint % kFoldingBlock];
        if (index != 0)
            return kFoldings[index - 1];
    }
    return {{codePoint, 0, 0}, 1};
}

bool FoldsToAscii(char32_t codePoint)
{
    const FoldedCodePoints folded = FoldCodePoint(codePoint);
    return std::any_of(folded.points, folded.points + folded.count, [](char32_t c) { return c < 0x80; });
}

int CompareFolded(std::string_view a, std::string_view b)
{
    FoldedReader inA(a);
    FoldedReader inB(b);
    while (!inA.AtEnd() && !inB.AtEnd()) {
        char32_t foldedA;
        char32_t foldedB;
        // Both sides must be at a fresh ASCII byte. With "ß" against "ss", the first step leaves
        // an "s" waiting in one reader, so the second step has to go through Next() as well.
        if (inA.AtAsciiByte() && inB.AtAsciiByte()) {
            foldedA = inA.AsciiByte();
            foldedB = inB.AsciiByte();
        } else {
            foldedA = inA.Next();
            foldedB = inB.Next();
        }
        if (foldedA != foldedB)
            return foldedA < foldedB ? -1 : 1;
    }
    // At least one text has ended here: "ab" against "abc" gives 0 - 1 = -1, and two that end
    // together give 0.
    return static_cast<int>(!inA.AtEnd()) - static_cast<int>(!inB.AtEnd());
}

namespace {

FoldedChunk Packed(const unsigned char (&bytes)[kFoldedChunkBytes], std::size_t count, bool more)
{
    FoldedChunk chunk;
    for (std::size_t n = 0; n < kFoldedChunkBytes; ++n) {
        // Bytes at `count` and beyond are never read, only replaced by zeros: "abc" gives `high`
        // 0x6162630000000000 and `low` 0.
        std::uint64_t& word = n < sizeof chunk.high ? chunk.high : chunk.low;
        word = (word << 8) | (n < count ? bytes[n] : 0u);
    }
    chunk.bytes = static_cast<std::uint8_t>(count);
    chunk.more = more;
    return chunk;
}

}  // namespace

FoldedChunk FoldedChunkAt(std::string_view text, std::size_t offset)
{
    unsigned char bytes[kFoldedChunkBytes];
    std::size_t count = 0;
    const std::size_t end = offset + kFoldedChunkBytes;
    // Up to the chunk's end in ASCII, as most headlines are, the folding's
    // bytes are the text's own, each lowered.
    if (NextNonAscii(text, 0) >= std::min(text.size(), end)) {
        for (std::size_t at = offset; at < std::min(text.size(), end); ++at)
            bytes[count++] = static_cast<unsigned char>(AsciiLower(text[at]));
        return Packed(bytes, count, text.size() > end);
    }
    // Folding can change a text's length in bytes, so `offset` cannot be turned into a place in
    // `text`; the folding is counted from its start each time.
    std::size_t position = 0;
    for (FoldedReader folded(text); !folded.AtEnd();) {
        char encoded[4];
        const std::size_t length = EncodeUtf8(folded.Next(), encoded);
        for (std::size_t k = 0; k < length; ++k, ++position) {
            if (position < offset)
                continue;
            // Only a seventeenth byte proves that the folding goes on; one that ends exactly at
            // sixteen leaves the loop and reports false.
            if (count == kFoldedChunkBytes)
                return Packed(bytes, count, true);
            bytes[count++] = static_cast<unsigned char>(encoded[k]);
        }
    }
    return Packed(bytes, count, false);
}
