/*
 * Turns a headline's stored bytes into the text a person reads, in a fixed order: character
 * references are decoded, the result is split into code points, unpaired bidi controls are marked,
 * and what remains is encoded again with controls turned into spaces. ReadableHeadline runs these
 * steps and DisplayedHeadline isolates its result. ReadsAsStored looks in the raw bytes for what
 * those steps act on, so its byte ranges have to be kept in line with ShowsAsSpace and the bidi
 * tests when either changes.
 */
#include "model/headline_text.h"

#include "model/utf8_decode.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <vector>

namespace {

// A name leaves out the '&' but includes its ';', so one that is also read without the ';' needs a
// second entry.
struct NamedReference {
    std::string_view name;
    std::string_view text;
};

constexpr NamedReference kNamedReferences[] = {
#include "model/html_entity_table.inc"
};

// The longest name, "CounterClockwiseContourIntegral;".
constexpr std::size_t kLongestName = 32;

std::string_view FindNamed(std::string_view name)
{
    // The binary search needs the table sorted by name, byte by byte. An empty result means that
    // there is no such name.
    const auto it =
        std::lower_bound(std::begin(kNamedReferences), std::end(kNamedReferences), name,
                         [](const NamedReference& entry, std::string_view wanted) { return entry.name < wanted; });
    return it != std::end(kNamedReferences) && it->name == name ? it->text : std::string_view();
}

bool IsAsciiAlphanumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

int DigitValue(char c, bool hexadecimal)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hexadecimal && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hexadecimal && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// What HTML reads for a numbered reference to `number`.
char32_t ReferencedCharacter(char32_t number)
{
    // windows-1252's characters at 0x80 to 0x9F; 0 where it has none.
    constexpr std::array<char32_t, 32> kWindows1252 = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    // 0x110000, where DecodeReferenceAt caps its numbers, is caught here too.
    if (number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF))
        return kReplacementCharacter;
    // 0x80 becomes U+20AC, while 0x81 has no entry and stays a control, which ReadableHeadline
    // later shows as a space.
    if (number >= 0x80 && number <= 0x9F && kWindows1252[number - 0x80] != 0)
        return kWindows1252[number - 0x80];
    return number;
}

void AppendCodePoint(std::string& out, char32_t codePoint)
{
    char bytes[4];
    out.append(bytes, EncodeUtf8(codePoint, bytes));
}

// Decodes the reference at `text[at]`, an '&', onto `out` and moves `at`
// past it; false, with nothing moved, when it names nothing.
bool DecodeReferenceAt(std::string_view text, std::size_t& at, std::string& out)
{
    std::size_t next = at + 1;
    if (next < text.size() && text[next] == '#') {
        ++next;
        const bool hexadecimal = next < text.size() && (text[next] == 'x' || text[next] == 'X');
        if (hexadecimal)
            ++next;
        const std::size_t firstDigit = next;
        char32_t number = 0;
        // "&#x41;" gives 4, then 4 * 16 + 1 = 65, an "A". The cap keeps a long run of digits from
        // wrapping round to a valid character; even the cap times 16 fits in 32 bits.
        for (int digit = 0; next < text.size() && (digit = DigitValue(text[next], hexadecimal)) >= 0; ++next)
            number = std::min<char32_t>(number * (hexadecimal ? 16 : 10) + static_cast<char32_t>(digit), 0x110000);
        // "&#" or "&#x" without a digit is no reference and stays as written.
        if (next == firstDigit)
            return false;
        if (next < text.size() && text[next] == ';')
            ++next;
        AppendCodePoint(out, ReferencedCharacter(number));
        at = next;
        return true;
    }
    std::size_t nameEnd = next;
    // The limit also bounds the prefix search below to 32 look-ups for one '&', however long the
    // run of letters is.
    while (nameEnd < text.size() && nameEnd - next < kLongestName && IsAsciiAlphanumeric(text[nameEnd]))
        ++nameEnd;
    if (nameEnd < text.size() && text[nameEnd] == ';') {
        // The whole name with its ';' goes first, or "&notin;" would be read as "&not" followed by
        // "in;".
        if (const std::string_view decoded = FindNamed(text.substr(next, nameEnd + 1 - next)); !decoded.empty()) {
            out += decoded;
            at = nameEnd + 1;
            return true;
        }
    }
    // The longest old name that begins the run, as HTML reads "&notit" as
    // "¬it".
    for (std::size_t end = nameEnd; end > next; --end) {
        if (const std::string_view decoded = FindNamed(text.substr(next, end - next)); !decoded.empty()) {
            out += decoded;
            at = end;
            return true;
        }
    }
    return false;
}

bool ShowsAsSpace(char32_t codePoint)
{
    return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F) || codePoint == 0x2028 || codePoint == 0x2029;
}

bool OpensEmbedding(char32_t codePoint)
{
    // U+202C lies inside this range but closes an embedding instead of opening one.
    return codePoint >= 0x202A && codePoint <= 0x202E && codePoint != 0x202C;
}

bool OpensIsolate(char32_t codePoint)
{
    return codePoint >= 0x2066 && codePoint <= 0x2068;
}

constexpr char32_t kPopDirectionalFormatting = 0x202C;
constexpr char32_t kPopDirectionalIsolate = 0x2069;

// Marks for dropping every opener without its closer and every closer
// without its opener. A closed isolate also closes the embeddings opened
// inside it; they count as unclosed.
std::vector<bool> UnpairedBidiControls(const std::vector<char32_t>& text)
{
    std::vector<bool> drop(text.size(), false);
    // Positions of the openers still waiting for a closer, the innermost last.
    std::vector<std::size_t> open;
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char32_t codePoint = text[k];
        if (OpensEmbedding(codePoint) || OpensIsolate(codePoint)) {
            open.push_back(k);
        } else if (codePoint == kPopDirectionalFormatting) {
            // This closer reaches only the innermost opener. If that is an isolate, an embedding
            // outside it stays open and the closer is dropped.
            if (!open.empty() && OpensEmbedding(text[open.back()]))
                open.pop_back();
            else
                drop[k] = true;
        } else if (codePoint == kPopDirectionalIsolate) {
            // Searched from the innermost outwards, so only embeddings can stand between the end
            // of `open` and the isolate found.
            const auto isolate =
                std::find_if(open.rbegin(), open.rend(), [&text](std::size_t at) { return OpensIsolate(text[at]); });
            if (isolate == open.rend()) {
                drop[k] = true;
                continue;
            }
            for (auto inside = open.rbegin(); inside != isolate; ++inside)
                drop[*inside] = true;
            // base() points one past the isolate, so prev() is the isolate itself. With an
            // embedding at 2, an isolate at 5 and an embedding at 7 open, a closer at 9 drops 7,
            // pairs with 5 and leaves 2 open.
            open.erase(std::prev(isolate.base()), open.end());
        }
    }
    for (const std::size_t at : open)
        drop[at] = true;
    return drop;
}

}  // namespace

std::string DecodeCharacterReferences(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    // Decoded text goes straight to the output and is not scanned again, so "&amp;lt;" becomes
    // "&lt;" and not "<".
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t ampersand = text.find('&', at);
        decoded.append(text.substr(at, ampersand == std::string_view::npos ? std::string_view::npos : ampersand - at));
        if (ampersand == std::string_view::npos)
            break;
        at = ampersand;
        // On failure `at` still stands on the '&'; copying it and stepping past it is what lets
        // the loop go on.
        if (!DecodeReferenceAt(text, at, decoded)) {
            decoded += '&';
            ++at;
        }
    }
    return decoded;
}

bool ReadsAsStored(std::string_view stored)
{
    // The bytes that may begin something to read otherwise: '&', a C0
    // control, DEL, and the lead bytes of C1 controls (0xC2) and of U+2028
    // to U+202E and the isolates (0xE2). A table keeps the common case, a
    // byte that is none of them, to one look-up.
    static constexpr auto kMayChange = [] {
        std::array<bool, 256> table{};
        for (int byte = 0; byte < 0x20; ++byte)
            table[static_cast<std::size_t>(byte)] = true;
        table['&'] = table[0x7F] = table[0xC2] = table[0xE2] = true;
        return table;
    }();
    // Reads past the end give 0, so the look-ahead below needs no length checks.
    const auto byteAt = [&stored](std::size_t at) {
        return at < stored.size() ? static_cast<unsigned char>(stored[at]) : 0;
    };
    for (std::size_t at = 0; at < stored.size(); ++at) {
        const unsigned char byte = byteAt(at);
        if (!kMayChange[byte])
            continue;
        const unsigned char second = byteAt(at + 1);
        const unsigned char third = byteAt(at + 2);
        // A no-break space, 0xC2 0xA0, passes here, while U+0085, 0xC2 0x85, does not.
        if (byte == 0xC2 && !(second >= 0x80 && second <= 0x9F))
            continue;
        // An em dash, 0xE2 0x80 0x94, passes; U+202E, 0xE2 0x80 0xAE, and U+2066, 0xE2 0x81 0xA6,
        // do not.
        if (byte == 0xE2 && !(second == 0x80 && third >= 0xA8 && third <= 0xAE)
            && !(second == 0x81 && third >= 0xA6 && third <= 0xA9))
            continue;
        // False does not promise a change: "AT&T" ends here too, though its readable form is the
        // same.
        return false;
    }
    return true;
}

std::string ReadableHeadline(std::string_view stored)
{
    // Decoding comes first because a reference can itself produce a control: "&#10;" is a line
    // feed and "&#8238;" is U+202E, and both must meet the steps below.
    const std::string decoded = DecodeCharacterReferences(stored);
    std::vector<char32_t> codePoints;
    codePoints.reserve(decoded.size());
    for (std::size_t at = 0; at < decoded.size();)
        codePoints.push_back(NextCodePoint(decoded, at));
    // Whether an opener stays depends on text after it, so all code points are gathered before any
    // is written.
    const std::vector<bool> drop = UnpairedBidiControls(codePoints);
    std::string readable;
    readable.reserve(decoded.size());
    for (std::size_t k = 0; k < codePoints.size(); ++k) {
        if (!drop[k])
            AppendCodePoint(readable, ShowsAsSpace(codePoints[k]) ? U' ' : codePoints[k]);
    }
    return readable;
}

std::string IsolatedForBidi(std::string_view text)
{
    // An unpaired U+2069 inside `text` would end this isolate early; ReadableHeadline's result has
    // none.
    return "\u2068" + std::string(text) + "\u2069";
}

std::string DisplayedHeadline(std::string_view stored)
{
    return IsolatedForBidi(ReadableHeadline(stored));
}
