#include "model/case_folding.h"

#include "model/utf8_decode.h"

#include <QChar>

#include <algorithm>

char32_t FoldedCodePoint(char32_t codePoint)
{
    return codePoint < 0x80 ? static_cast<char32_t>(AsciiLower(static_cast<char>(codePoint)))
                            : QChar::toCaseFolded(codePoint);
}

int CompareFolded(std::string_view a, std::string_view b)
{
    std::size_t inA = 0;
    std::size_t inB = 0;
    while (inA < a.size() && inB < b.size()) {
        const auto byteA = static_cast<unsigned char>(a[inA]);
        const auto byteB = static_cast<unsigned char>(b[inB]);
        char32_t foldedA;
        char32_t foldedB;
        if (byteA < 0x80 && byteB < 0x80) {
            foldedA = static_cast<unsigned char>(AsciiLower(static_cast<char>(byteA)));
            foldedB = static_cast<unsigned char>(AsciiLower(static_cast<char>(byteB)));
            ++inA;
            ++inB;
        } else {
            foldedA = FoldedCodePoint(NextCodePoint(a, inA));
            foldedB = FoldedCodePoint(NextCodePoint(b, inB));
        }
        if (foldedA != foldedB)
            return foldedA < foldedB ? -1 : 1;
    }
    return static_cast<int>(inA < a.size()) - static_cast<int>(inB < b.size());
}

namespace {

FoldedChunk Packed(const unsigned char (&bytes)[kFoldedChunkBytes], std::size_t count, bool more)
{
    FoldedChunk chunk;
    for (std::size_t n = 0; n < kFoldedChunkBytes; ++n) {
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
    std::size_t position = 0;
    for (std::size_t at = 0; at < text.size();) {
        char encoded[4];
        const std::size_t length = EncodeUtf8(FoldedCodePoint(NextCodePoint(text, at)), encoded);
        for (std::size_t k = 0; k < length; ++k, ++position) {
            if (position < offset)
                continue;
            if (count == kFoldedChunkBytes)
                return Packed(bytes, count, true);
            bytes[count++] = static_cast<unsigned char>(encoded[k]);
        }
    }
    return Packed(bytes, count, false);
}
