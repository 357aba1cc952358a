#include "model/case_folding.h"

#include <gtest/gtest.h>

#include <algorithm>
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
        {"CAF\xc3\x89", "caf\xc3\xa9", 0},  // É folds to é
        {"cafe", "caf\xc3\xa9", -1},        // e before é
        {"Zebra",
         "\xc3\x89"
         "clair",
         -1},                      // é (U+00E9) after every ASCII letter
        {"k", "\xe2\x84\xaa", 0},  // the Kelvin sign folds to k
        {"ab", "abc", -1},         // a text before the longer ones it begins
        {"", "a", -1},
        {"", "", 0},
        {"Caf\xe9", "Caf\xef\xbf\xbd", 0},  // a byte that is not UTF-8 reads as U+FFFD
        {"Stra\xc3\x9f"
         "e",
         "STRASSE", 0},  // ß folds to ss
        {"Stra\xc3\x9f", "strasse", -1},
        {"stra\xc3\x9f"
         "e",
         "strast", -1},
        {"\xef\xac\x81", "FI", 0},                // the ligature ﬁ folds to fi
        {"a[", "A{", -1},                         // no letters: compared as they are
        {"\xf0\x9f\x8c\x8a", "\xef\xbf\xbd", 1},  // beyond the first 65,536 code points
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " | " + c.b);
        EXPECT_EQ(Sign(CompareFolded(c.a, c.b)), c.order);
        EXPECT_EQ(Sign(CompareFolded(c.b, c.a)), -c.order);
    }
}

// The chunks of a text's folding from the start, as a sort meets them.
std::vector<FoldedChunk> ChunksOf(const std::string& text)
{
    std::vector<FoldedChunk> chunks{FoldedChunkAt(text, 0)};
    while (chunks.back().more)
        chunks.push_back(FoldedChunkAt(text, kFoldedChunkBytes * chunks.size()));
    return chunks;
}

// Texts ordered chunk by chunk: a key first, then the shorter chunk, then
// one that ends before one that goes on.
int CompareByChunks(const std::string& a, const std::string& b)
{
    const std::vector<FoldedChunk> chunksA = ChunksOf(a);
    const std::vector<FoldedChunk> chunksB = ChunksOf(b);
    for (std::size_t n = 0; n < std::min(chunksA.size(), chunksB.size()); ++n) {
        if (chunksA[n].high != chunksB[n].high)
            return chunksA[n].high < chunksB[n].high ? -1 : 1;
        if (chunksA[n].low != chunksB[n].low)
            return chunksA[n].low < chunksB[n].low ? -1 : 1;
        if (chunksA[n].bytes != chunksB[n].bytes)
            return chunksA[n].bytes < chunksB[n].bytes ? -1 : 1;
        if (chunksA[n].more != chunksB[n].more)
            return chunksA[n].more ? 1 : -1;
    }
    return 0;
}

// A sort compares chunks, never whole texts: chunk by chunk they must
// order every pair of texts as the whole comparison does.
TEST(CaseFoldingTest, ChunksOfTheFoldingOrderTextsAsTheirWholeComparison)
{
    const FoldedChunk hello = FoldedChunkAt("Hello, World! Hi", 0);
    EXPECT_EQ(hello.high, 0x68656c6c6f2c2077ULL);  // "hello, w"
    EXPECT_EQ(hello.low, 0x6f726c6421206869ULL);   // "orld! hi"
    EXPECT_EQ(hello.bytes, 16);
    EXPECT_FALSE(hello.more);
    const FoldedChunk rest = FoldedChunkAt("HELLO, WORLD! HI THERE", 16);
    EXPECT_EQ(rest.high, 0x2074686572650000ULL);  // " there"
    EXPECT_EQ(rest.low, 0u);
    EXPECT_EQ(rest.bytes, 6);
    EXPECT_FALSE(rest.more);
    EXPECT_TRUE(FoldedChunkAt("HELLO, WORLD! HI THERE", 0).more);
    const std::vector<std::string> texts = {
        "",
        "a",
        "A",
        "ab",
        "abcdefgh",
        "abcdefghi",
        "ABCDEFGHX",
        "abcdefg\xc3\xa9",
        "abcdefg\xc3\x89",
        "abcdefg",
        "abcdefgh\xc3\xa9",
        "ABCDEFGH\xc3\x89z",
        "Caf\xc3\xa9",
        "CAFE",
        "caf\xe9",
        "\xe2\x84\xaa",
        "k",
        "z",
        "\xc3\x89"
        "clair",
        std::string("a\0b", 3),
        std::string("a\0", 2),
        std::string("abcdefgh\0", 9),
        "\xf0\x9f\x8c\x8a wave",
        "\xef\xbf\xbd",
        "Government announces new plan for city",
        "GOVERNMENT ANNOUNCES NEW PLAN FOR CITY COUNCIL",
        "government announces new plan for c\xc3\xaft\xc3\xa9",
        "abcdefghijklmno\xc3\xa9",
        "ABCDEFGHIJKLMNO\xc3\x89",
        "abcdefghijklmnop",
        "abcdefghijklmnopq",
        std::string("abcdefghijklmnop\0", 17),
        std::string("abcdefghijklmnop", 16) + "\xc3\xa9",
        "Stra\xc3\x9f"
        "e",
        "STRASSE",
        "strassf",
        "abcdefghijklmno\xc3\x9f",
        "abcdefghijklmnos",
        "abcdefghijklmnoss",
        "\xef\xac\x83"
        "abcdefghijklmn",
        "FFIabcdefghijklmn",
    };
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            SCOPED_TRACE("'" + a + "' and '" + b + "'");
            EXPECT_EQ(CompareByChunks(a, b), Sign(CompareFolded(a, b)));
        }
    }
}

}  // namespace
