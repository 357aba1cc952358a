#include "net/extract_links.h"

#include "model/utf8_cut.h"
#include "net/tag_scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

// One pass over the tags and one over the anchor texts, so that a page of
// unclosed anchors costs no more than a well-formed one.
//
// Why one pass over the tags is enough: the search for an anchor's closing
// tag starts just after the anchor tag, where the walk over the page resumes
// too, and each next tag is the first "<" after the previous tag's name.
// Both therefore visit the same chain of tags, with one exception: the walk
// skips the rest of an anchor tag, while a closing-tag search for an earlier
// anchor reads on from the name and meets any "<" inside that anchor tag.
// Those hidden tags are checked as closing tags only.
//
// Why one pass over the text is enough: an anchor's text starts right after a
// ">", where the tag stripping of the whole page is outside any tag, so the
// bytes that stripping one anchor's text keeps are exactly the bytes that
// stripping the whole page keeps there. The kept bytes are gathered once and
// each headline is a slice of them.

namespace {

constexpr std::int64_t kNoTagLeft = -1;
// A closing-tag search that runs out of tags ends at position -1, minus 3.
constexpr std::int64_t kNoClosingTag = kNoTagLeft - 3;
constexpr std::int64_t kUnknown = std::numeric_limits<std::int64_t>::min();

struct Tag {
    std::size_t open = 0;  // the "<"
    std::size_t nameStart = 0;
    std::size_t nameEnd = 0;  // the space or ">" that ended the name

    std::string_view Name(std::string_view page) const { return page.substr(nameStart, nameEnd - nameStart); }
};

struct AnchorSpan {
    std::string url;
    std::size_t start = 0;        // just after the anchor tag
    std::int64_t end = kUnknown;  // where its text stops (exclusive)
    std::int64_t first = -1;      // its text's first non-space kept byte, as an index into the kept bytes
    std::int64_t last = -1;       // its text's last non-space kept byte
};

// Tags and the text between them are often only a few bytes long, where a
// plain loop beats a call to memchr.
const char* FindByte(const char* from, const char* to, char wanted)
{
    constexpr std::ptrdiff_t kNearby = 16;
    const char* const nearbyEnd = to - from > kNearby ? from + kNearby : to;
    for (const char* at = from; at != nearbyEnd; ++at) {
        if (*at == wanted)
            return at;
    }
    if (nearbyEnd == to)
        return nullptr;
    return static_cast<const char*>(std::memchr(nearbyEnd, wanted, static_cast<std::size_t>(to - nearbyEnd)));
}

bool IsAnchorName(std::string_view name)
{
    return !name.empty() && (name[0] == 'a' || name[0] == 'A');
}

bool EndsAnchorText(std::string_view name)
{
    return name.empty() || name == "/a" || name == "/A";
}

std::int64_t TextEndBefore(const Tag& tag)
{
    return static_cast<std::int64_t>(tag.nameEnd) - 3;
}

class AnchorFinder {
public:
    explicit AnchorFinder(std::string_view page) : m_page(page) {}

    std::vector<AnchorSpan> Find()
    {
        std::size_t from = 0;
        for (;;) {
            Tag tag;
            if (!ReadTag(from, tag)) {
                CloseOpenAnchors(kNoClosingTag);
                break;
            }
            const std::string_view name = tag.Name(m_page);
            if (EndsAnchorText(name)) {
                CloseOpenAnchors(TextEndBefore(tag));
                if (name.empty())
                    break;
            }
            from = tag.nameEnd;
            if (!IsAnchorName(name))
                continue;

            const char* tagEnd = Find('>', tag.nameEnd, m_page.size());
            if (tagEnd == nullptr) {
                // The page ends inside this anchor tag: no link for it, and
                // the open anchors' closing search reads on to the end.
                CloseOpenAnchorsFrom(tag.nameEnd, m_page.size() + 1);
                break;
            }
            const std::size_t start = static_cast<std::size_t>(tagEnd - m_page.data()) + 1;
            CloseOpenAnchorsFrom(tag.nameEnd, start);
            AddAnchor(tag, start);
            from = start;
            if (m_anchors.size() == static_cast<std::size_t>(kMaxLinksPerPage)) {
                // No more links, but the open ones still need their ends.
                CloseOpenAnchorsFrom(start, m_page.size() + 1);
                break;
            }
        }
        return std::move(m_anchors);
    }

private:
    const char* Find(char wanted, std::size_t from, std::size_t to) const
    {
        if (from >= to)
            return nullptr;
        return FindByte(m_page.data() + from, m_page.data() + to, wanted);
    }

    // The tag at the first "<" at or after `from`; false when there is none
    // or the page ends before its name does.
    bool ReadTag(std::size_t from, Tag& tag) const
    {
        const char* open = Find('<', from, m_page.size());
        if (open == nullptr)
            return false;
        const char* const end = m_page.data() + m_page.size();
        const char* at = open + 1;
        while (at != end && *at == ' ')
            ++at;
        const char* name = at;
        while (at != end && *at != ' ' && *at != '>')
            ++at;
        if (at == end)
            return false;
        tag.open = static_cast<std::size_t>(open - m_page.data());
        tag.nameStart = static_cast<std::size_t>(name - m_page.data());
        tag.nameEnd = static_cast<std::size_t>(at - m_page.data());
        return true;
    }

    void AddAnchor(const Tag& tag, std::size_t start)
    {
        AnchorSpan anchor;
        const CTagScanner scanner(m_page, static_cast<std::int64_t>(tag.nameEnd));
        anchor.url = scanner.GetAttribute("href");
        if (anchor.url.empty())
            anchor.url = scanner.GetAttribute("HREF");
        anchor.start = start;
        m_anchors.push_back(std::move(anchor));
    }

    void CloseOpenAnchors(std::int64_t end)
    {
        for (; m_firstOpen < m_anchors.size(); ++m_firstOpen)
            m_anchors[m_firstOpen].end = end;
    }

    // Reads tags as the closing-tag search does, from `from` on while their
    // "<" lies before `limit`, until one closes the open anchors.
    void CloseOpenAnchorsFrom(std::size_t from, std::size_t limit)
    {
        while (m_firstOpen < m_anchors.size()) {
            Tag tag;
            if (!ReadTag(from, tag)) {
                CloseOpenAnchors(kNoClosingTag);
                return;
            }
            if (tag.open >= limit)
                return;
            if (EndsAnchorText(tag.Name(m_page)))
                CloseOpenAnchors(TextEndBefore(tag));
            from = tag.nameEnd;
        }
    }

    std::string_view m_page;
    std::vector<AnchorSpan> m_anchors;
    std::size_t m_firstOpen = 0;
};

// Gathers the bytes of the anchor texts that survive tag stripping and the
// deletion of bytes 0 to 31, and marks each anchor's first and last
// non-space byte among them.
class HeadlineFinder {
public:
    HeadlineFinder(std::string_view page, std::vector<AnchorSpan>& anchors) : m_page(page), m_anchors(anchors) {}

    void Find()
    {
        for (std::size_t i = 0; i < m_anchors.size(); ++i) {
            if (m_anchors[i].end > static_cast<std::int64_t>(m_anchors[i].start))
                m_withText.push_back(i);
        }
        // Text starts rise with the anchors and so do text ends, since each
        // anchor's text ends at the first closing tag after it. Anchors
        // m_firstWaiting to started - 1 have not met a non-space byte yet.
        std::size_t started = 0;
        std::size_t ended = 0;
        while (ended < m_withText.size()) {
            const std::size_t nextEnd = static_cast<std::size_t>(Anchor(ended).end);
            if (started < m_withText.size() && Anchor(started).start <= nextEnd) {
                const std::size_t nextStart = Anchor(started).start;
                if (started > ended)
                    Gather(nextStart, started);
                // A text starts after a ">", so no tag is open there, also
                // when Gather skipped bytes or there was nothing to gather.
                m_at = nextStart;
                m_inTag = false;
                ++started;
            } else {
                Gather(nextEnd, started);
                if (m_firstWaiting <= ended)
                    m_firstWaiting = ended + 1;  // no non-space byte in its text
                else
                    Anchor(ended).last = m_lastNonSpace;
                ++ended;
            }
        }
    }

    std::string_view Kept() const { return m_kept; }

private:
    AnchorSpan& Anchor(std::size_t withText) { return m_anchors[m_withText[withText]]; }

    // Once the latest open anchor has more than a headline's worth of kept
    // bytes up to a non-space one, so have all open anchors, and no byte
    // before the next anchor's text can change their headlines any more.
    bool AllOpenAnchorsFull(std::size_t started)
    {
        return started > 0 && m_firstWaiting == started
               && m_lastNonSpace >= Anchor(started - 1).first + static_cast<std::int64_t>(kMaxHeadlineBytes);
    }

    void Gather(std::size_t to, std::size_t started)
    {
        const char* const data = m_page.data();
        while (m_at < to) {
            if (AllOpenAnchorsFull(started)) {
                m_at = to;  // where the tags stand there no longer matters
                return;
            }
            if (m_inTag) {
                const char* close = FindByte(data + m_at, data + to, '>');
                if (close == nullptr) {
                    m_at = to;
                    return;
                }
                m_at = static_cast<std::size_t>(close - data) + 1;
                m_inTag = false;
                continue;
            }
            const char* open = FindByte(data + m_at, data + to, '<');
            const std::size_t textEnd = open == nullptr ? to : static_cast<std::size_t>(open - data);
            if (textEnd > m_at)
                Keep(textEnd, started);
            if (open != nullptr) {
                m_inTag = true;
                ++m_at;
            }
        }
    }

    // Keeps the text from m_at to `to`, which holds no tag.
    void Keep(std::size_t to, std::size_t started)
    {
        const std::size_t base = m_kept.size();
        m_kept.resize(base + (to - m_at));
        char* const out = m_kept.data() + base;
        std::size_t kept = 0;
        for (const char* in = m_page.data() + m_at; in != m_page.data() + to; ++in) {
            out[kept] = *in;
            kept += static_cast<unsigned char>(*in) >= 32 ? 1 : 0;
        }
        m_kept.resize(base + kept);
        m_at = to;

        std::size_t last = kept;
        while (last > 0 && out[last - 1] == ' ')
            --last;
        if (last == 0)
            return;
        m_lastNonSpace = static_cast<std::int64_t>(base + last - 1);
        if (m_firstWaiting == started)
            return;
        std::size_t first = 0;
        while (out[first] == ' ')
            ++first;
        for (; m_firstWaiting < started; ++m_firstWaiting)
            Anchor(m_firstWaiting).first = static_cast<std::int64_t>(base + first);
    }

    std::string_view m_page;
    std::vector<AnchorSpan>& m_anchors;
    std::vector<std::size_t> m_withText;  // anchors whose raw text is not empty
    std::string m_kept;
    std::size_t m_at = 0;
    bool m_inTag = false;
    std::size_t m_firstWaiting = 0;  // index into m_withText
    std::int64_t m_lastNonSpace = -1;
};

}  // namespace

void ExtractLinks(const std::string& page, CLinkArray& links)
{
    std::vector<AnchorSpan> anchors = AnchorFinder(page).Find();
    HeadlineFinder headlines(page, anchors);
    headlines.Find();
    const std::string_view kept = headlines.Kept();

    const std::int32_t first = links.GetSize();
    links.SetSize(first + static_cast<std::int32_t>(anchors.size()));
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        AnchorSpan& anchor = anchors[i];
        LinkItem& link = links[first + static_cast<std::int32_t>(i)];
        link.url = std::move(anchor.url);
        if (anchor.first >= 0 && anchor.last >= anchor.first) {
            const auto length = static_cast<std::size_t>(anchor.last - anchor.first + 1);
            link.headline = CutHeadline(std::string(
                kept.substr(static_cast<std::size_t>(anchor.first), std::min(length, kMaxHeadlineBytes + 1))));
        }
    }
}

std::string CutHeadline(std::string headline)
{
    headline.resize(CutAtCharBoundary(headline, kMaxHeadlineBytes).size());
    return headline;
}
