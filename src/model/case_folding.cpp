#include "model/case_folding.h"

#include "model/utf8_decode.h"

#include <QChar>

#include <string>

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

std::uint64_t FoldedPrefixKey(std::string_view text)
{
    constexpr std::size_t kKeyBytes = sizeof(std::uint64_t);
    // UTF-8 keeps the order of the code points it encodes, byte by byte.
    std::string folded;
    for (std::size_t at = 0; at < text.size() && folded.size() < kKeyBytes;)
        AppendUtf8(folded, FoldedCodePoint(NextCodePoint(text, at)));
    std::uint64_t key = 0;
    for (std::size_t n = 0; n < kKeyBytes; ++n)
        key = (key << 8) | (n < folded.size() ? static_cast<unsigned char>(folded[n]) : 0u);
    return key;
}
