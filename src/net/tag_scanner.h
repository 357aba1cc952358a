#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A cursor over page text that finds tags, reads their names and one
// attribute. It knows nothing of HTML beyond "<", ">", spaces and double
// quotes: no tree, no character references, no comments or scripts.
//
// Every search stops at the end of the text. A tag name that runs into the
// end of the text (no space or ">" after it) counts as no tag at all: the
// cursor becomes -1 and the name is empty, exactly as when no "<" is left.
class CTagScanner {
public:
    // `text` is shared, not copied: it must outlive the scanner.
    explicit CTagScanner(std::string_view text, std::int64_t position = 0);
    virtual ~CTagScanner() = default;

    // Finds the next "<" from the cursor, skips the spaces after it and reads
    // the name up to a space or ">", where the cursor then rests. Only the
    // space character ends a name: a tab or a line break is part of it.
    // Returns the empty name for an empty tag ("<>", "< >") and, with the
    // cursor at -1, when no complete tag is left.
    std::string NextTagName();

    // The value of `name`="..." or `name`=... in the rest of the tag whose
    // name was just read, that is from just after the cursor up to the next
    // ">" (or the end of the text). Case-sensitive, no space around "=".
    // A quoted value drops all its leading quotes and ends at the next quote;
    // an unquoted one ends at a space. Without that closing quote or space the
    // value is empty. The cursor does not move.
    std::string GetAttribute(std::string_view name) const;

    // Moves the cursor just past the next ">" at or after it; to -1 when
    // there is none.
    void SkipPastTagEnd();

    std::int64_t GetPosition() const { return m_position; }

private:
    std::string_view m_text;
    std::int64_t m_position;
};

// Removes every "<" through the next ">"; a "<" without a ">" after it drops
// the rest of the text. A lone ">" stays.
std::string StripTags(std::string_view text);
