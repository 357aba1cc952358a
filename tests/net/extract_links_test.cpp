#include "extraction_oracle.h"
#include "net/extract_links.h"
#include "net/tag_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Links = std::vector<ExtractedLink>;

// LinksOf keeps just the url and the headline, so a test built on this helper does not notice a
// change in another LinkItem field. The append test compares whole records for that reason.
Links Extract(const std::string& page)
{
    CLinkArray links;
    ExtractLinks(page, links);
    return LinksOf(links);
}

std::string Printable(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        // A plain char may be signed, and 0xC3 would then be negative, count as below 32 and print
        // as ffffffc3 instead of c3.
        const auto byte = static_cast<unsigned char>(c);
        // The backslash is escaped too, so that one in the page cannot be mistaken for the start
        // of a hex escape.
        if (byte == '\\' || byte == '"') {
            out += '\\';
            out += c;
        } else if (byte < 32 || byte > 126) {
            // An escape is four characters and a terminator, five bytes in all.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

struct PageCase {
    const char* what;
    // A std::string, because a page may hold a zero byte; the literal then needs the s suffix to
    // keep what follows it. A hex escape swallows any hex digits after it, so such a literal is
    // split where a letter from A to F comes next.
    std::string page;
    Links expected;
};

// Each case checks the fast extractor and the plain one alike, so the plain
// one earns its place as the reference for the randomized check below.
TEST(ExtractLinks, DecisiveCases)
{
    using namespace std::string_literals;
    const std::vector<PageCase> cases = {
        {"upper-case tag and attribute", R"(<A HREF="/story.html">Big News</A>)", {{"/story.html", "Big News"}}},
        {"tags inside the text are stripped",
         R"(<a href="/r"><font color="red"><b>Red</b></font> alert</a>)",
         {{"/r", "Red alert"}}},
        {"line breaks deleted, inner spaces kept, outer ones trimmed",
         "<a href=\"/t\">  Two\r\n  lines </a>",
         {{"/t", "Two  lines"}}},
        {"a line feed joins the words", "<a href=\"/b\">Breaking\nNews</a>", {{"/b", "BreakingNews"}}},
        {"image only: empty headline, still a link", R"(<a href="/i"><img src="p.png"></a>)", {{"/i", ""}}},
        {"unquoted value ended by a space", "<a href=/u class=x>Text</a>", {{"/u", "Text"}}},
        {"unquoted value ended by the tag's end", "<a href=/u>Text</a>", {{"", "Text"}}},
        {"empty quoted value takes the text up to the next quote", R"(<a href="" class="c">X</a>)", {{" class=", "X"}}},
        {"all leading quotes go", R"(<a href="""/q" x>Q</a>)", {{"/q", "Q"}}},
        {"quote never closed inside the tag", R"(<a href="/open>Q</a>)", {{"", "Q"}}},
        {"space before the equals sign", R"(<a href ="/s">X</a>)", {{"", "X"}}},
        {"mixed-case attribute name", R"(<a Href="/s">X</a>)", {{"", "X"}}},
        {"name only, no text", R"(<a name="top"></a>)", {{"", ""}}},
        {"missing closing tag: the text runs on",
         R"(<a href="/a">One<a href="/b">Two</a>)",
         {{"/a", "OneTwo"}, {"/b", "Two"}}},
        {"no closing tag anywhere after it", R"(<a href="/x">No end)", {{"/x", ""}}},
        {"character references stay", R"(<a href="/amp">Fish &amp; Chips</a>)", {{"/amp", "Fish &amp; Chips"}}},
        {"a line feed after the name makes it run to the >", "<a\nhref=\"/nl\">Line</a>", {{"", "Line"}}},
        {"area counts as an anchor", "<area href=/m >map<a href=\"/y\">Y</a>", {{"/m", "mapY"}, {"/y", "Y"}}},
        {"an empty tag ends the scan", "<a href=\"/1\">One</a><><a href=\"/2\">Two</a>", {{"/1", "One"}}},
        {"an empty tag with spaces ends the scan", "<a href=\"/1\">One</a>< ><a href=\"/2\">Two</a>", {{"/1", "One"}}},
        {"an empty tag ends the text three bytes back", "<a href=\"/s\">Text<>rest</a>", {{"/s", "Te"}}},
        {"space before the closing name", "<a href=\"/s\">Text< /a>", {{"/s", "Text"}}},
        {"space after the closing name", "<a href=\"/s\">Text</a >", {{"/s", "Text"}}},
        {"space inside the closing tag's name", "<a href=\"/s\">Text</ a>more</a>", {{"/s", "Textmore"}}},
        {"a closing tag for another element", "<a href=\"/s\">X</abbr>Y</a>", {{"/s", "XY"}}},
        {"a < in the text swallows the closing tag", "<a href=\"/l\">a < b</a>", {{"/l", ""}}},
        {"a lone > stays", "<a href=\"/g\">1 > 0</a>", {{"/g", "1 > 0"}}},
        {"a closing tag inside a later anchor tag ends the earlier text",
         R"(<a href="/1">One<a title="</a>" href="/2">Two</a>)",
         {{"/1", "One"}, {"", R"(" href="/2">Two)"}}},
        {"control bytes deleted, other bytes kept",
         "<a href=\"/c\">\x01"
         "Caf\xC3\xA9\x7f"
         "A\0B\x1f \t</a>"s,
         {{"/c", "Caf\xC3\xA9\x7f"
                 "AB"}}},
        {"no tags", "plain text > only", {}},
        {"empty page", "", {}},
        {"the page ends inside the text of the last anchor",
         "<a href=\"/1\">One</a><a href=\"/2\">Tw",
         {{"/1", "One"}, {"/2", ""}}},
        {"the page ends inside a tag name", "<a href=\"/1\">One</a><b", {{"/1", "One"}}},
        {"the page ends inside a tag name within the text", "<a href=\"/1\">One<b", {{"/1", ""}}},
        {"the page ends inside an anchor tag", R"(<a href="/1">One</a><a href="/2)", {{"/1", "One"}}},
        {"the page ends inside an anchor tag within the text", "<a href=\"/1\">One<a href=/2 x", {{"/1", ""}}},
        {"a closing tag inside a cut-off anchor tag ends the earlier text",
         R"(<a href="/1">One<a x="</a y)",
         {{"/1", "One"}}},
        {"an anchor tag ended by a closing tag's >", "<a href=\"/1\">One<a href=/2 </a>", {{"/1", "One"}, {"/2", ""}}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Extract(c.page), c.expected);
        EXPECT_EQ(OracleLinks(c.page), c.expected);
    }
}

TEST(ExtractLinks, AppendsDefaultRecordsAfterExistingLinks)
{
    CLinkArray links;
    LinkItem existing;
    existing.url = "/old";
    // A value other than the default, so that a record reset or rebuilt by ExtractLinks would fail
    // the comparison below.
    existing.isNew = 1;
    links.Add(existing);

    // The space before each tag end matters: an unquoted value that runs up to the tag's end gives
    // an empty url.
    ExtractLinks("<a href=/1 >One</a><a href=/2 >Two</a>", links);

    ASSERT_EQ(links.GetSize(), 3);
    EXPECT_EQ(links[0], existing);
    // Just the url and headline are set here, so the comparison fails if ExtractLinks gives any
    // other compared field something but its default.
    LinkItem second;
    second.url = "/2";
    second.headline = "Two";
    EXPECT_EQ(links[2], second);
}

// A headline over the limit is cut at 1,024 bytes, or before the character
// that the cut would split.
TEST(ExtractLinks, LongHeadlineIsCutAtACharacterBoundary)
{
    const std::string twoBytes = "\xC3\xA9";
    const std::string threeBytes = "\xE6\x97\xA5";
    const std::string fourBytes = "\xF0\x9F\x93\xB0";
    struct Cut {
        std::string text;
        std::size_t kept;
    };
    // `kept` counts bytes after the tags are stripped. With 1,023 letters and a two-byte
    // character, byte 1,024 is the character's second byte, so the cut moves back to 1,023. With
    // 1,022 letters the character ends exactly at the limit and stays. Ten stray continuation
    // bytes after 1,020 letters stop the step back at 1,021, although that byte starts no
    // character.
    const std::vector<Cut> cuts = {
        {std::string(1024, 'x'), 1024},
        {std::string(1025, 'x'), 1024},
        {std::string(1022, 'x') + twoBytes + "tail", 1024},
        {std::string(1023, 'x') + twoBytes + "tail", 1023},
        {std::string(1021, 'x') + threeBytes + "tail", 1024},
        {std::string(1022, 'x') + threeBytes + "tail", 1022},
        {std::string(1023, 'x') + threeBytes + "tail", 1023},
        {std::string(1020, 'x') + fourBytes + "tail", 1024},
        {std::string(1021, 'x') + fourBytes + "tail", 1021},
        {std::string(1022, 'x') + fourBytes + "tail", 1022},
        {std::string(1023, 'x') + fourBytes + "tail", 1023},
        // Not UTF-8: the cut moves back three bytes at most.
        {std::string(1020, 'x') + std::string(10, '\x80'), 1021},
        // A character split by a tag is whole again once the tag is gone.
        {std::string(1023, 'x') + "\xC3<b>\xA9" + "tail", 1023},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.text.size());
        const std::string page = "<a href=\"/long\">" + cut.text + "</a>";
        // None of the texts has control bytes or outer spaces, so stripping and cutting alone
        // decide the result.
        const Links expected = {{"/long", StripTags(cut.text).substr(0, cut.kept)}};
        EXPECT_EQ(Extract(page), expected);
        EXPECT_EQ(LimitedOracleLinks(page), expected);
    }
}

TEST(ExtractLinks, OnlyTheFirstTenThousandAnchorsGiveLinks)
{
    // The last anchors before and after the limit are unclosed, so the texts
    // of those within the limit run past it to the one closing tag.
    std::string page;
    // Anchors 9,990 to 10,049 stay open, ten of them within the limit. The text of 9,990 is ten
    // numbers of four digits, fifty of five and " end", 294 bytes, so the headline limit plays no
    // part here.
    for (int i = 0; i < 10'050; ++i) {
        page += "<a href=\"/" + std::to_string(i) + "\">" + std::to_string(i);
        if (i < 9'990)
            page += "</a>";
    }
    page += " end</a><a href=\"/after\">after</a>";

    const Links links = Extract(page);
    ASSERT_EQ(links.size(), 10'000u);
    EXPECT_EQ(links, LimitedOracleLinks(page));
    // Numbering starts at zero, so the ten-thousandth link is 9,999.
    EXPECT_EQ(links.back().url, "/9999");
}

// The page that made the plain algorithm quadratic: anchors without closing
// tags, each text running to the page's one closing tag.
TEST(ExtractLinks, UnclosedAnchorsGiveCappedHeadlines)
{
    std::string page;
    std::string allText;
    // Offset in allText at which each anchor's own word begins. Everything from there on is that
    // anchor's uncut headline: anchor 1 starts at 3, after "w0 ".
    std::vector<std::size_t> textStarts;
    for (int i = 0; i < 20'000; ++i) {
        const std::string word = "w" + std::to_string(i) + " ";
        page += "<a href=\"/" + std::to_string(i) + "\">" + word;
        textStarts.push_back(allText.size());
        allText += word;
    }
    page += "</a>";

    // The expected headlines are built by hand because the reference would rescan the rest of the
    // page for each of the 20,000 anchors.
    const Links links = Extract(page);
    ASSERT_EQ(links.size(), 10'000u);
    for (std::size_t i = 0; i < links.size(); ++i) {
        // Trimmed first, then cut: a cut headline may end in a space.
        const std::string expected = allText.substr(textStarts[i], 1024);
        ASSERT_EQ(links[i], (ExtractedLink{"/" + std::to_string(i), expected})) << "link " << i;
    }
}

// Pages from a small grammar of the markup that matters to the scan.
class PageGrammar {
public:
    // The state alone fixes the page, so a failure can be repeated from the number it reports,
    // given the same standard library: the distribution's results may differ between libraries.
    explicit PageGrammar(std::uint32_t rngState) : m_rng(rngState) {}

    std::string Page()
    {
        std::string page;
        // Zero pieces give the empty page.
        const int pieces = Pick(0, 40);
        for (int i = 0; i < pieces; ++i)
            page += Piece();
        // One page in ten is cut at a random byte, which may fall inside a tag, an attribute or a
        // UTF-8 character. The new size is at most the old one, so resize never pads the page.
        if (Pick(0, 9) == 0)
            page.resize(static_cast<std::size_t>(Pick(0, static_cast<int>(page.size()))));
        return page;
    }

private:
    // Both ends are included.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_rng); }

    // The list must not be empty, or the range given to Pick would run from 0 to -1. The view
    // returned points into a string literal and so outlives the call.
    std::string_view OneOf(const std::vector<std::string_view>& choices)
    {
        return choices[static_cast<std::size_t>(Pick(0, static_cast<int>(choices.size()) - 1))];
    }

    std::string Piece()
    {
        using namespace std::string_view_literals;
        static const std::vector<std::string_view> text = {
            "News", "x",    " ",    "  ",   "\r\n", "\n", "\t", "&amp;", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x93\xB0",
            "\x01", "\x1f", "\0"sv, "\x7f", "\xff", "=",  "\"", ">",     "a",
        };
        static const std::vector<std::string_view> tags = {
            "<b>",
            "</b>",
            "<font color=red>",
            "<img src=\"p.png\">",
            "<p\nclass=x>",
            "<br/>",
            "<!-- c -->",
            "<script>if (a<b) x();</script>",
            "<",
            "< b>",
            "<abbr>",
            "</abbr>",
            "<img alt=\"<a href=/in>\">",
        };
        static const std::vector<std::string_view> anchors = {
            "<a href=\"/s1\">",
            "<A HREF=\"/s2\">",
            "<a href=/u1 class=x>",
            "<a href=/u2>",
            "<a name=n>",
            "<a>",
            "<a\nhref=\"/nl\">",
            "<a href=\"\" class=\"c\">",
            "<area href=/m >",
            "<a href=\"\"\"q\" x>",
            "<a title=\"x</a>\" href=/t>",
            "<a title=\"</a x\" href=/t2 >",
            "<a href=\"x<b>y\">",
            "<a  href=\"/sp\" >",
            "<a title=\"<>\">",
            "< a href=/lead>",
            "<a href=\"/open>",
        };
        static const std::vector<std::string_view> closings = {"</a>",  "</A>",   "< /a>", "</a >",
                                                               "</ a>", "</a\n>", "</ab>"};
        static const std::vector<std::string_view> emptyTags = {"<>", "< >", "<  >"};

        const int kind = Pick(0, 99);
        if (kind < 35)
            return std::string(OneOf(text));
        if (kind < 52)
            return std::string(OneOf(tags));
        if (kind < 75)
            return std::string(OneOf(anchors));
        if (kind < 95)
            return std::string(OneOf(closings));
        if (kind < 98)
            return std::string(OneOf(emptyTags));
        return LongText();
    }

    // Enough text for a headline over the limit, with characters of every
    // UTF-8 length so that the cut lands anywhere inside one.
    std::string LongText()
    {
        // The last entry is a three-byte character split by a tag; it counts six bytes here and
        // three in the headline.
        static const std::vector<std::string_view> characters = {
            "x", " ", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x93\xB0", "\xE6<i>\x97\xA5",
        };
        std::string text;
        // The length is measured before stripping, so headlines fall on both sides of the limit.
        const auto length = static_cast<std::size_t>(Pick(1000, 1100));
        while (text.size() < length)
            text += OneOf(characters);
        return text;
    }

    // Each Pick advances this generator, so adding a list entry or a draw changes the pages that
    // the rng states stand for.
    std::mt19937 m_rng;
};

TEST(ExtractLinks, MatchesThePlainAlgorithmOnGeneratedPages)
{
    for (std::uint32_t rngState = 1; rngState <= 4000; ++rngState) {
        const std::string page = PageGrammar(rngState).Page();
        const Links expected = LimitedOracleLinks(page);
        // Stops at the first mismatch, as the page is printed in full and may run to many
        // kilobytes.
        ASSERT_EQ(Extract(page), expected) << "rng state " << rngState << ", page \"" << Printable(page) << "\"";
    }
}

}  // namespace
