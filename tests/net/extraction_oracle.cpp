/*
 * Finds the links of a page in the simplest way, as a reference for the tests. OracleLinks
 * collects each anchor's url and its uncut headline, and LimitedOracleLinks applies both limits
 * only afterwards. LinksOf brings the output of ExtractLinks into the same record type, so that
 * the two can be compared directly.
 */
#include "extraction_oracle.h"

#include "net/tag_scanner.h"

#include <cstdint>

namespace {

// Both limits must match those of ExtractLinks, or the comparisons fail.
constexpr std::size_t kLinkLimit = 10'000;
constexpr std::size_t kHeadlineLimit = 1'024;

bool IsContinuationByte(char c)
{
    // Continuation bytes have the bit pattern 10xxxxxx.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// A UTF-8 character takes at most four bytes, so the character cut by the
// limit starts at most three bytes before it.
std::string CutToLimit(const std::string& headline)
{
    if (headline.size() <= kHeadlineLimit)
        return headline;
    std::size_t characterStart = kHeadlineLimit;
    // Looks at the first byte to be dropped: if it continues a character, that character began
    // before the cut. The early return above keeps the index in range.
    while (characterStart > kHeadlineLimit - 3 && IsContinuationByte(headline[characterStart]))
        --characterStart;
    return headline.substr(0, characterStart);
}

std::string HeadlineOf(std::string_view raw)
{
    // Tags go first, then control bytes, then outer spaces, so a space hidden behind a line break
    // is trimmed too.
    std::string text = StripTags(raw);
    std::string visible;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > 31)
            visible += c;
    }
    const std::size_t first = visible.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return visible.substr(first, visible.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const ExtractedLink& link)
{
    return out << "{url \"" << link.url << "\", headline \"" << link.headline << "\"}";
}

std::vector<ExtractedLink> OracleLinks(std::string_view page)
{
    std::vector<ExtractedLink> links;
    CTagScanner scanner(page, 0);
    std::string name = scanner.NextTagName();
    while (!name.empty()) {
        if (name[0] == 'a' || name[0] == 'A') {
            ExtractedLink link;
            // Just these two spellings are tried, so "Href" gives an empty url.
            link.url = scanner.GetAttribute("href");
            if (link.url.empty())
                link.url = scanner.GetAttribute("HREF");
            scanner.SkipPastTagEnd();
            const std::int64_t start = scanner.GetPosition();
            if (start < 0)
                break;  // the page ends inside the anchor tag

            // A second scanner leaves the first just after the anchor tag, so anchors inside this
            // text are still found.
            CTagScanner closing(page, start);
            std::string closingName;
            do {
                closingName = closing.NextTagName();
            } while (!closingName.empty() && closingName != "/a" && closingName != "/A");
            // Steps back over the three characters of the closing tag before its end. If that is
            // not past the start, the headline stays empty but the link is kept.
            const std::int64_t end = closing.GetPosition() - 3;

            std::string_view raw;
            if (start < end)
                raw = page.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
            link.headline = HeadlineOf(raw);
            links.push_back(link);
        }
        name = scanner.NextTagName();
    }
    return links;
}

std::vector<ExtractedLink> LimitedOracleLinks(std::string_view page)
{
    std::vector<ExtractedLink> links = OracleLinks(page);
    if (links.size() > kLinkLimit)
        links.resize(kLinkLimit);
    for (ExtractedLink& link : links)
        link.headline = CutToLimit(link.headline);
    return links;
}

std::vector<ExtractedLink> LinksOf(const CLinkArray& links)
{
    std::vector<ExtractedLink> result;
    for (const LinkItem& item : links)
        result.push_back({item.url, item.headline});
    return result;
}
