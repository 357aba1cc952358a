#include "framework/translations.h"

#include <gtest/gtest.h>

#include <QString>

#include <string>

namespace {

// Every placeholder is filled in one pass, in the order the text names
// them, so a translation may reorder them and a value that looks like a
// placeholder stays as it came.
TEST(FilledTest, FillsEachPlaceholderOnceWhereverTheTextPutsIt)
{
    const struct {
        const char* text;
        std::string first;
        std::string second;
        std::string filled;
    } cases[] = {
        {"Cannot open %1: %2.", "a", "b", "Cannot open a: b."},
        {"%2 kann nicht %1", "a", "b", "b kann nicht a"},
        {"%1 and %1", "x", "y", "x and x"},
        {"%1: %2", "100%2", "%1", "100%2: %1"},
        {"50% of %1, %3 stays", "a", "b", "50% of a, %3 stays"},
        {"ends with %", "a", "b", "ends with %"},
        {"Über %1", "ä", "", "Über ä"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Filled(QString::fromUtf8(c.text), {c.first, c.second}), c.filled) << c.text;
}

}  // namespace
