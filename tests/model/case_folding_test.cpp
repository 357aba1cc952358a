#include "model/case_folding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(CaseFoldingTest, ComparesTextsByTheirFoldedCodePoints)
{
    const struct {
        std::string a;
        std::string b;
        int order;
    } cases[] = {
        {"apple", "Banana", -1},
        {"Banana", "banana", 0},
        {"CAF\xc3\x89", "caf\xc3\xa9", 0},        // É folds to é
        {"cafe", "caf\xc3\xa9", -1},              // e before é
        {"Zebra", "\xc3\x89" "clair", -1},        // é (U+00E9) after every ASCII letter
        {"k", "\xe2\x84\xaa", 0},                 // the Kelvin sign folds to k
        {"ab", "abc", -1},                        // a text before the longer ones it begins
        {"", "a", -1},
        {"", "", 0},
        {"Caf\xe9", "Caf\xef\xbf\xbd", 0},        // a byte that is not UTF-8 reads as U+FFFD
        {"a[", "A{", -1},                         // no letters: compared as they are
        {"\xf0\x9f\x8c\x8a", "\xef\xbf\xbd", 1},  // beyond the first 65,536 code points
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " | " + c.b);
        EXPECT_EQ(Sign(CompareFolded(c.a, c.b)), c.order);
        EXPECT_EQ(Sign(CompareFolded(c.b, c.a)), -c.order);
    }
}

// A sort compares keys first and whole texts only where the keys are
// equal: wherever two keys differ, they must order the texts as the whole
// comparison does.
TEST(CaseFoldingTest, APrefixKeyOrdersTextsAsTheirWholeComparisonWhereKeysDiffer)
{
    EXPECT_EQ(FoldedPrefixKey("Hello"), 0x68656c6c6f000000ULL);
    EXPECT_EQ(FoldedPrefixKey("HELLO WORLD"), FoldedPrefixKey("hello wo"));
    const std::vector<std::string> texts = {
        "", "a", "A", "ab", "abcdefgh", "abcdefghi", "ABCDEFGHX", "abcdefg\xc3\xa9", "abcdefg\xc3\x89",
        "abcdefg", "Caf\xc3\xa9", "CAFE", "caf\xe9", "\xe2\x84\xaa", "k", "z", "\xc3\x89" "clair",
        std::string("a\0b", 3), std::string("a\0", 2), "\xf0\x9f\x8c\x8a wave", "\xef\xbf\xbd",
    };
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            const std::uint64_t keyA = FoldedPrefixKey(a);
            const std::uint64_t keyB = FoldedPrefixKey(b);
            SCOPED_TRACE("'" + a + "' and '" + b + "'");
            if (keyA != keyB) {
                EXPECT_EQ(keyA < keyB, CompareFolded(a, b) < 0);
            }
            if (CompareFolded(a, b) == 0) {
                EXPECT_EQ(keyA, keyB);
            }
        }
    }
}

}  // namespace
