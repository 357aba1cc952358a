/*
 * Pins down how CTagScanner walks a page and what StripTags leaves of a text. NextTagName moves
 * the scanner to the byte that ended the name, and the other calls start from there: GetAttribute
 * reads ahead without moving, SkipPastTagEnd moves on. A position of -1 means the page is used up.
 */
#include "net/tag_scanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using NameAt = std::pair<std::string, std::int64_t>;

// Pairs each name with the position after reading it, which tells an empty name in "<>" (16) from
// the end of the page (-1).
std::vector<NameAt> WalkTags(const std::string& page, int reads)
{
    CTagScanner scanner(page);
    std::vector<NameAt> names;
    for (int i = 0; i < reads; ++i) {
        std::string name = scanner.NextTagName();
        names.emplace_back(std::move(name), scanner.GetPosition());
    }
    return names;
}

TEST(TagScanner, NamesEndOnlyAtASpaceOrTheTagEnd)
{
    const std::vector<NameAt> expected = {{"p", 2}, {"b", 7}, {"/a", 14}, {"", 16}, {"", -1}, {"", -1}};
    EXPECT_EQ(WalkTags("<p>x< b c>< /a><>", 6), expected);

    // A tab or newline does not end a name, so everything up to the ">" at index 11 belongs to it.
    const std::vector<NameAt> breaks = {{"a\thref=x\ny", 11}};
    EXPECT_EQ(WalkTags("<a\thref=x\ny>", 1), breaks);

    // A name cut off by the end of the page is no tag.
    const std::vector<NameAt> cut = {{"p", 2}, {"", -1}};
    EXPECT_EQ(WalkTags("<p>x<ab", 2), cut);
    EXPECT_EQ(WalkTags("<p>x<   ", 2), cut);
}

TEST(TagScanner, GetAttributeQuoteAndSpaceRules)
{
    struct Case {
        std::string page;
        std::string name;
        std::string value;
    };
    // A quoted value needs its closing quote and an unquoted one a space after it, otherwise the
    // result is empty. Names match by case but also inside longer names, as in xhref.
    const std::vector<Case> cases = {
        {R"(<a href="/x" id=1>)", "href", "/x"},
        {R"(<a id=1 href=/x >)", "href", "/x"},
        {R"(<a href=/x>)", "href", ""},
        {R"(<a href="/x>)", "href", ""},
        {R"(<a href="">)", "href", ""},
        {R"(<a href="" c="d">)", "href", " c="},
        {R"(<a HREF="/x">)", "href", ""},
        {R"(<a HREF="/x">)", "HREF", "/x"},
        {R"(<a xhref="/x">)", "href", "/x"},
        {R"(<a title=">" href="/x">)", "href", ""},
        // A name ended by ">" reads on after the tag, up to the next ">".
        {R"(<a>href="/x" </a>)", "href", "/x"},
        // Without a ">" the rest of the page is read.
        {R"(<a href=/x y)", "href", "/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        CTagScanner scanner(c.page);
        ASSERT_EQ(scanner.NextTagName(), "a");
        const std::int64_t position = scanner.GetPosition();
        EXPECT_EQ(scanner.GetAttribute(c.name), c.value);
        EXPECT_EQ(scanner.GetPosition(), position);
    }
}

TEST(TagScanner, SkipPastTagEndIncludesTheCurrentByte)
{
    // The name "a" ends on the ">" at index 2, so the skip must test that byte first and stop at
    // 3; starting one further would run on to the ">" of the second tag.
    CTagScanner scanner("<a>x<b c>y");
    scanner.NextTagName();
    scanner.SkipPastTagEnd();
    EXPECT_EQ(scanner.GetPosition(), 3);
    EXPECT_EQ(scanner.NextTagName(), "b");
    scanner.SkipPastTagEnd();
    EXPECT_EQ(scanner.GetPosition(), 9);

    CTagScanner open("<a href=x");
    open.NextTagName();
    open.SkipPastTagEnd();
    EXPECT_EQ(open.GetPosition(), -1);
}

TEST(TagScanner, StripTags)
{
    // An unclosed "<" drops the rest of the text, while a ">" outside a tag stays.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a<b>c</b>d", "acd"}, {"1 > 0", "1 > 0"}, {"a<b", "a"}, {"<<x>>y", ">y"}, {"<>", ""}, {"", ""},
    };
    for (const auto& [text, stripped] : cases)
        EXPECT_EQ(StripTags(text), stripped) << text;
}

}  // namespace
