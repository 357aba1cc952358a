#pragma once

#include <QString>

#include <string>
#include <string_view>

// Looks for a text inside stored UTF-8 texts, letters compared by their
// full Unicode case folding, so "CAFÉ" finds "Café", "cafe" finds "CAFE"
// and "strasse" finds "Straße".
// Bytes that are not UTF-8 read as U+FFFD, as the lists show them. A text
// made of ASCII alone is compared byte by byte; only texts with other bytes
// are decoded and folded code point by code point.
class FoldedSearch {
public:
    FoldedSearch() = default;
    explicit FoldedSearch(const QString& text);

    bool IsEmpty() const { return m_folded.empty(); }
    bool FoundIn(std::string_view utf8) const;
    // The same for a text as the archive file stores it, which reads only
    // up to its first zero byte, without looking for one where it cannot
    // matter.
    bool FoundInStored(std::string_view stored) const;
    // Whatever this search finds, `earlier` finds too: this text holds the
    // earlier one.
    bool Narrows(const FoldedSearch& earlier) const;

    bool operator==(const FoldedSearch& other) const = default;

private:
    std::u32string m_folded;
    // Its longest stretch of ASCII code points, as bytes.
    std::string m_asciiPart;
};
