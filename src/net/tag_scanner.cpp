/*
 * Steps through page text with one cursor shared by the scanner's methods. NextTagName leaves it
 * on the character that ended the name, GetAttribute reads on from there without moving it, and
 * SkipPastTagEnd carries it beyond the tag. A cursor of -1 is final: later calls leave it so and
 * give empty results. StripTags works alone and uses no cursor.
 */
#include "net/tag_scanner.h"

namespace {

constexpr std::int64_t kNone = -1;

}  // namespace

// The position is taken unchecked; each method tests the range before using it.
CTagScanner::CTagScanner(std::string_view text, std::int64_t position) : m_text(text), m_position(position)
{
}

std::string CTagScanner::NextTagName()
{
    const auto length = static_cast<std::int64_t>(m_text.size());
    if (m_position < 0 || m_position > length) {
        m_position = kNone;
        return {};
    }
    const std::size_t open = m_text.find('<', static_cast<std::size_t>(m_position));
    if (open == std::string_view::npos) {
        m_position = kNone;
        return {};
    }
    std::size_t at = open + 1;
    while (at < m_text.size() && m_text[at] == ' ')
        ++at;
    const std::size_t nameStart = at;
    while (at < m_text.size() && m_text[at] != ' ' && m_text[at] != '>')
        ++at;
    if (at == m_text.size()) {
        // The page ends inside the name, as when a download stopped early.
        m_position = kNone;
        return {};
    }
    // For "< a>" the name starts at 2 and the cursor rests at 3, on the ">".
    m_position = static_cast<std::int64_t>(at);
    return std::string(m_text.substr(nameStart, at - nameStart));
}

std::string CTagScanner::GetAttribute(std::string_view name) const
{
    if (m_position < 0 || m_position >= static_cast<std::int64_t>(m_text.size()))
        return {};
    // With the cursor on the last character this equals the text's size, which substr accepts,
    // giving an empty rest.
    const std::size_t from = static_cast<std::size_t>(m_position) + 1;
    std::size_t to = m_text.find('>', from);
    if (to == std::string_view::npos)
        to = m_text.size();
    const std::string_view rest = m_text.substr(from, to - from);

    std::string key(name);
    key += '=';
    const std::size_t found = rest.find(key);
    if (found == std::string_view::npos)
        return {};
    std::string_view value = rest.substr(found + key.size());
    if (!value.empty() && value.front() == '"') {
        const std::size_t first = value.find_first_not_of('"');
        if (first == std::string_view::npos)
            return {};
        value.remove_prefix(first);
        const std::size_t quote = value.find('"');
        if (quote == std::string_view::npos)
            return {};
        return std::string(value.substr(0, quote));
    }
    const std::size_t space = value.find(' ');
    if (space == std::string_view::npos)
        return {};
    return std::string(value.substr(0, space));
}

void CTagScanner::SkipPastTagEnd()
{
    if (m_position < 0 || m_position >= static_cast<std::int64_t>(m_text.size())) {
        m_position = kNone;
        return;
    }
    // The search includes the cursor's own character, because the name may have ended at this very
    // ">": in "<a>x" the cursor goes from 2 to 3.
    const std::size_t close = m_text.find('>', static_cast<std::size_t>(m_position));
    m_position = close == std::string_view::npos ? kNone : static_cast<std::int64_t>(close) + 1;
}

// Copies the stretches between tags: "a<b>c>d<e" gives "a", then "c>d", and the unclosed "<e" ends
// the loop.
std::string StripTags(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('<', at);
        result.append(text.substr(at, open == std::string_view::npos ? text.npos : open - at));
        if (open == std::string_view::npos)
            break;
        const std::size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos)
            break;
        at = close + 1;
    }
    return result;
}
