#include "model/folded_search.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool Finds(const char* text, const std::string& stored)
{
    return FoldedSearch(QString::fromUtf8(text)).FoundIn(stored);
}

TEST(FoldedSearchTest, ComparesLettersByTheirCaseFolding)
{
    const struct {
        const char* text;
        std::string stored;
        bool found;
    } cases[] = {
        {"cafe", "Our CAFE", true},
        {"CAF\xc3\x89", "Caf\xc3\xa9 opens", true},  // É folds to é
        {"caf\xc3\xa9", "CAF\xc3\x89", true},
        {"caf\xc3\xa9", "CAFE", false},       // é is not e
        {"\xc3\xa9t\xc3\xa9", "ETE", false},  // nor in a text of ASCII alone
        {"k", "5 \xe2\x84\xaa", true},        // the Kelvin sign folds to k
        {"k\xc3\xa9", "\xe2\x84\xaa\xc3\x89", true},
        {"\xc3\xbc"
         "ber",
         "\xc3\x9c"
         "BERALL",
         true},  // a letter beyond ASCII at the start
        // Full folding: one letter may fold to several.
        {"strasse",
         "Die Stra\xc3\x9f"
         "e",
         true},  // ß folds to ss
        {"STRASSE",
         "stra\xc3\x9f"
         "e",
         true},
        {"Stra\xc3\x9f"
         "e",
         "STRASSE", true},
        {"\xc3\x9f", "Gasse", true},
        {"s", "\xc3\x9f", true},            // half of a letter's folding
        {"\xe1\xba\x9e", "strasse", true},  // capital ẞ folds to ss too
        {"\xef\xac\x81le", "FILE", true},   // the ligature ﬁ folds to fi
        {"file", "\xef\xac\x81le", true},
        {"\xce\x90", "\xce\xb9\xcc\x88\xcc\x81", true},  // ΐ folds to ι, two marks
        {"stra\xc3\x9f"
         "e",
         "STRASE", false},
        {"caf", "Caf\xe9 news", true},      // a byte that is not UTF-8 ...
        {"\xef\xbf\xbd", "Caf\xe9", true},  // ... reads as U+FFFD
        {"caf\xc3\xa9", "Caf\xe9", false},
        {"\xc3\xa9", "\xc3", false},  // a cut sequence
        {"@home", "`HOME", false},    // bytes one case bit apart that are no letters
        {"[x]", "{X}", false},
        {"", "anything", true},
        {"", "", true},
        {"long text", "long", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Finds(c.text, c.stored), c.found) << "'" << c.text << "' in '" << c.stored << "'";
}

// The ASCII search looks at sixteen places at once: wherever the text
// stands, it is found, and a text that differs in its last byte is not.
TEST(FoldedSearchTest, FindsTheTextWhereverItStands)
{
    for (const std::string& written : {std::string("Needle"), std::string("nEEDLE")}) {
        for (std::size_t before = 0; before <= 40; ++before) {
            for (const std::size_t after : {0, 1, 15, 16, 17}) {
                const std::string stored = std::string(before, 'n') + written + std::string(after, 'e');
                SCOPED_TRACE(stored);
                EXPECT_TRUE(Finds("needle", stored));
                EXPECT_TRUE(Finds("N", stored));
                EXPECT_FALSE(Finds("needlf", stored));
                // The same beside a letter beyond ASCII, which is decoded.
                EXPECT_TRUE(Finds("needle", stored + "\xc3\xa9"));
                EXPECT_FALSE(Finds("needlf", stored + "\xc3\xa9"));
            }
        }
    }
}

TEST(FoldedSearchTest, ALongerTextNarrowsOnlyWhenItHoldsTheEarlierOne)
{
    const struct {
        const char* text;
        const char* earlier;
        bool narrows;
    } cases[] = {
        {"caf\xc3\xa9", "caf", true},
        {"CAF\xc3\x89", "caf\xc3\xa9", true},
        {"the quay", "qua", true},
        {"anything", "", true},
        {"cafe", "caf\xc3\xa9", false},
        {"caf", "cafe", false},
        {"", "a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FoldedSearch(QString::fromUtf8(c.text)).Narrows(FoldedSearch(QString::fromUtf8(c.earlier))),
                  c.narrows)
            << "'" << c.text << "' after '" << c.earlier << "'";
}

}  // namespace

// A text as the archive file stores it reads up to its first zero byte: a
// search finds in it just what it finds in that part.
TEST(FoldedSearchTest, AStoredTextReadsUpToItsFirstZeroByte)
{
    using namespace std::string_literals;
    const std::string stored[] = {
        "harbour"s,
        "harbour\0"s,
        "har\0bour"s,
        "\0harbour"s,
        "x\0harbour"s,
        "harbour\0harbour"s,
        "Stra\xc3\x9f"
        "e\0"s,
        "Stra\0\xc3\x9f"
        "e"s,
        "\xe2\x84\xaa\0k"s,
        "k\0\xe2\x84\xaa"s,
        "Z\xc3\x9cRICH\0"s,
        "Z\xc3\x9c\0RICH"s,
        "\xc3\0\xa9"s,
        std::string(40, 'a') + "\0harbour"s,
        std::string(40, 'a') + "harbour\0"s,
    };
    const char* searched[] = {"", "h", "harbour", "bour", "strasse", "k", "z\xc3\xbcrich", "\xef\xbf\xbd", "a"};
    for (const std::string& text : stored) {
        const std::string readable = text.substr(0, text.find('\0'));
        for (const char* search : searched) {
            const FoldedSearch folded(QString::fromUtf8(search));
            EXPECT_EQ(folded.FoundInStored(text), folded.FoundIn(readable))
                << "'" << search << "' in '" << readable << "'";
        }
    }
    EXPECT_TRUE(FoldedSearch(QStringLiteral("harbour")).FoundInStored("harbour\0x"s));
    EXPECT_FALSE(FoldedSearch(QStringLiteral("bour")).FoundInStored("har\0bour"s));
}
