/*
 * Checks the way from a stored headline to readable text. DecodeCharacterReferences turns HTML
 * references into characters, ReadableHeadline also drops stray direction marks and turns line
 * breaks and controls into spaces, and DisplayedHeadline wraps that result in an isolate.
 * ReadsAsStored tells whether the readable text equals the stored bytes, and the last test holds
 * it to what ReadableHeadline returns.
 */
#include "model/headline_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The direction marks as UTF-8 bytes: the override U+202E and its closer U+202C, then the isolates
// U+2067 and U+2068 with their closer U+2069.
const std::string kRlo = "\xe2\x80\xae";
const std::string kPdf = "\xe2\x80\xac";
const std::string kRli = "\xe2\x81\xa7";
const std::string kPdi = "\xe2\x81\xa9";
const std::string kFsi = "\xe2\x81\xa8";

TEST(HeadlineTextTest, ReadsCharacterReferencesAsHtmlDoes)
{
    // No name matches "&notit;" whole, so the old name "not" is taken and "it;" stays as text.
    // Zero, a surrogate and numbers past 0x10FFFF give U+FFFD; the eleven-digit one must not wrap
    // round to some valid character.
    const struct {
        std::string stored;
        std::string decoded;
    } cases[] = {
        {"Fear &amp; Greed", "Fear & Greed"},
        {"Mac &amp; i", "Mac & i"},
        {"&lt;b&gt; &quot;x&quot; &apos;", "<b> \"x\" '"},
        {"caf&eacute; &Eacute;", "caf\xc3\xa9 \xc3\x89"},
        {"&CounterClockwiseContourIntegral;", "\xe2\x88\xb3"},  // the longest name
        {"&NotEqualTilde;", "\xe2\x89\x82\xcc\xb8"},            // two code points
        {"&#65;&#x42;&#X43;&#0068", "ABCD"},                    // decimal, hex, no ';'
        {"&#x1F30A;", "\xf0\x9f\x8c\x8a"},
        {"&amp", "&"},                        // an old name without ';'
        {"&ampx &notit;", "&x \xc2\xacit;"},  // the longest old name that begins it
        {"&#0; &#x110000; &#xD800; &#99999999999;", "\xef\xbf\xbd \xef\xbf\xbd \xef\xbf\xbd \xef\xbf\xbd"},
        {"&#x80;&#150;", "\xe2\x82\xac\xe2\x80\x93"},          // windows-1252's € and –
        {"&nosuch; &#; &#x; & &;", "&nosuch; &#; &#x; & &;"},  // names nothing: as written
        {"&Amp; &AMP;", "&Amp; &"},                            // names are case-sensitive
        {"AT&T", "AT&T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(DecodeCharacterReferences(c.stored), c.decoded);
    }
}

TEST(HeadlineTextTest, ShowsOneIsolatedLineWithoutControls)
{
    // "&#x202E;evil" gives "evil" because marks are dropped after decoding; the other order would
    // let the override through.
    const struct {
        std::string stored;
        std::string readable;
    } cases[] = {
        {"Invoice for you" + kRlo + "fdp.exe", "Invoice for youfdp.exe"},              // unpaired: dropped
        {"a" + kRlo + "bc" + kPdf + "d", "a" + kRlo + "bc" + kPdf + "d"},              // paired: kept
        {"a" + kPdf + "b" + kPdi, "ab"},                                               // closes nothing
        {"a" + kRli + "x" + kRlo + "y" + kPdi + "z", "a" + kRli + "xy" + kPdi + "z"},  // embedding left open inside
        {"&#x202E;evil", "evil"},                                                      // written as a reference
        {"two\xe2\x80\xa8lines\xe2\x80\xa9here", "two lines here"},                    // U+2028, U+2029
        {"a\xc2\x85"
         "b\x7f"
         "c\td\ne&#1;",
         "a b c d e "},  // NEL, DEL, C0
        {"Fear &amp; Greed", "Fear & Greed"},
        {"\xff", "\xef\xbf\xbd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ReadableHeadline(c.stored), c.readable);
        // The isolate keeps a right-to-left headline from reordering the text around it.
        EXPECT_EQ(DisplayedHeadline(c.stored), kFsi + c.readable + kPdi);
    }
}

TEST(HeadlineTextTest, KnowsWhichHeadlinesReadAsStored)
{
    const struct {
        std::string stored;
        bool asStored;
    } cases[] = {
        {"Plain headline", true},
        {"Stra\xc3\x9f"
         "e \xe2\x80\x94 caf\xc3\xa9 \xf0\x9f\x8c\x8a",
         true},
        {"a &amp; b", false},
        {"a" + kRlo, false},
        {"a" + kPdi, false},
        {"a\xe2\x80\xa8", false},
        {"a\xc2\x85", false},
        {"a\x7f", false},
        {"a\t", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(ReadsAsStored(c.stored), c.asStored);
        // A true answer promises that the stored bytes can be used unchanged, so it is checked
        // against the real result. A false answer is compared with the table alone.
        if (c.asStored) {
            EXPECT_EQ(ReadableHeadline(c.stored), c.stored);
        }
    }
}

}  // namespace
