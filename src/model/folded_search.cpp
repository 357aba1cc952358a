#include "model/folded_search.h"

#include "model/case_folding.h"
#include "model/utf8_decode.h"

#include <QList>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

bool EqualsAsciiFolded(const char* at, std::string_view folded)
{
    for (std::size_t k = 0; k < folded.size(); ++k) {
        if (AsciiLower(at[k]) != folded[k])
            return false;
    }
    return true;
}

// Sixteen bytes compared at once, in the compiler's portable vectors.
using Block = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kBlockBytes = sizeof(Block);

Block LoadBlock(const char* at)
{
    Block block;
    std::memcpy(&block, at, sizeof block);
    return block;
}

// Where `folded`, lower-case ASCII and not empty, first stands in `text`;
// npos where nowhere.
std::size_t FindAsciiFolded(std::string_view text, std::string_view folded)
{
    constexpr std::size_t kNowhere = std::string_view::npos;
    if (text.size() < folded.size())
        return kNowhere;
    const std::size_t starts = text.size() - folded.size() + 1;
    std::size_t at = 0;
    if (starts >= kBlockBytes) {
        // Sixteen places at a time keep only those whose first and last
        // bytes equal the searched ones once the 0x20 bit is set in both,
        // which makes an upper-case ASCII letter lower-case; the full
        // comparison then drops any other byte that this made equal. The
        // last block overlaps the one before rather than leaving a rest.
        const Block first = Block{} + static_cast<unsigned char>(folded.front() | 0x20);
        const Block last = Block{} + static_cast<unsigned char>(folded.back() | 0x20);
        const std::size_t lastOffset = folded.size() - 1;
        for (;;) {
            const std::size_t from = std::min(at, starts - kBlockBytes);
            const auto places = ((LoadBlock(text.data() + from) | 0x20) == first)
                                & ((LoadBlock(text.data() + from + lastOffset) | 0x20) == last);
            std::uint64_t halves[2];
            std::memcpy(halves, &places, sizeof halves);
            if ((halves[0] | halves[1]) != 0) {
                for (std::size_t k = 0; k < kBlockBytes; ++k) {
                    if (places[k] && EqualsAsciiFolded(text.data() + from + k, folded))
                        return from + k;
                }
            }
            if (from == starts - kBlockBytes)
                return kNowhere;
            at = from + kBlockBytes;
        }
    }
    for (; at < starts; ++at) {
        if (EqualsAsciiFolded(text.data() + at, folded))
            return at;
    }
    return kNowhere;
}

bool ContainsAsciiFolded(std::string_view text, std::string_view folded)
{
    return FindAsciiFolded(text, folded) != std::string_view::npos;
}

// A letter beyond ASCII whose folding holds an ASCII one, such as the
// Kelvin sign, whose folding is "k", or "ß", whose folding is "ss".
bool HasLetterFoldingToAscii(std::string_view text)
{
    for (std::size_t at = NextNonAscii(text, 0); at < text.size(); at = NextNonAscii(text, at)) {
        if (FoldsToAscii(NextCodePoint(text, at)))
            return true;
    }
    return false;
}

void AppendFolded(char32_t codePoint, std::u32string& folded)
{
    const FoldedCodePoints points = FoldCodePoint(codePoint);
    if (points.count == 1)
        folded.push_back(points.points[0]);
    else
        folded.append(points.points, points.count);
}

bool ContainsFolded(std::string_view text, std::u32string_view folded)
{
    // Reused from call to call: a search decodes many texts in a row.
    thread_local std::u32string decoded;
    decoded.clear();
    for (std::size_t at = 0; at < text.size();)
        AppendFolded(NextCodePoint(text, at), decoded);
    return std::u32string_view(decoded).find(folded) != std::u32string_view::npos;
}

}  // namespace

FoldedSearch::FoldedSearch(const QString& text)
{
    for (const char32_t codePoint : text.toUcs4())
        AppendFolded(codePoint, m_folded);
    // The longest stretch of ASCII letters in the folded text.
    for (auto at = m_folded.begin(); at != m_folded.end();) {
        const auto end = std::find_if(at, m_folded.end(), [](char32_t c) { return c >= 0x80; });
        if (end - at > static_cast<std::ptrdiff_t>(m_asciiPart.size()))
            m_asciiPart.assign(at, end);
        at = end == m_folded.end() ? end : end + 1;
    }
}

bool FoldedSearch::FoundIn(std::string_view utf8) const
{
    if (m_folded.empty())
        return true;
    if (m_asciiPart.size() == m_folded.size()) {
        if (ContainsAsciiFolded(utf8, m_asciiPart))
            return true;
        // Beyond ASCII, only a letter whose folding is ASCII can make
        // another match.
        return HasLetterFoldingToAscii(utf8) && ContainsFolded(utf8, m_folded);
    }
    // A searched text beyond ASCII is only in texts beyond ASCII, and there
    // its ASCII part stands byte for byte, up to case, unless a letter of
    // the text folds to an ASCII one. Most texts end at one of these.
    if (NextNonAscii(utf8, 0) == utf8.size())
        return false;
    if (!m_asciiPart.empty() && !ContainsAsciiFolded(utf8, m_asciiPart) && !HasLetterFoldingToAscii(utf8))
        return false;
    return ContainsFolded(utf8, m_folded);
}

bool FoldedSearch::FoundInStored(std::string_view stored) const
{
    if (m_folded.empty())
        return true;
    if (m_asciiPart.size() == m_folded.size()) {
        // Found before any zero byte, it is found.
        const std::size_t at = FindAsciiFolded(stored, m_asciiPart);
        if (at != std::string_view::npos
            && stored.substr(0, at + m_asciiPart.size()).find('\0') == std::string_view::npos)
            return true;
        if (at == std::string_view::npos && !HasLetterFoldingToAscii(stored))
            return false;
    } else if (!FoundIn(stored)) {
        // What the whole bytes do not hold, no first part of them holds.
        return false;
    }
    return FoundIn(stored.substr(0, std::min(stored.find('\0'), stored.size())));
}

bool FoldedSearch::Narrows(const FoldedSearch& earlier) const
{
    return std::u32string_view(m_folded).find(earlier.m_folded) != std::u32string_view::npos;
}
