/*
 * Judges measured figures against their targets and prints them as aligned text. PrintTable
 * formats each row through Value and TargetText, and TargetText asks Figure::Met for the verdict,
 * so the wording and the test switch on the same target and must change together.
 */
#include "figure_table.h"

#include <algorithm>
#include <cstdio>

namespace {

// Fewer decimals as values grow: 3.456 ms prints as "3.46 ms", 34.56 as "34.6 ms", 345.6 as "346
// ms".
std::string Value(double value, const std::string& unit)
{
    // Shares of a core are a few thousandths of a per cent.
    const char* format = unit == "%" ? "%.3f %s" : value < 10 ? "%.2f %s" : value < 100 ? "%.1f %s" : "%.0f %s";
    char text[32];
    std::snprintf(text, sizeof text, format, value, unit.c_str());
    return text;
}

std::string TargetText(const Figure& figure)
{
    char text[64];
    switch (figure.target) {
    case Figure::Target::None:
        return "-";
    case Figure::Target::RatioAtMost:
        std::snprintf(text, sizeof text, "ratio at most %.1f", figure.limit);
        break;
    case Figure::Target::ProgramBelow:
        std::snprintf(text, sizeof text, "under %s", Value(figure.limit, figure.unit).c_str());
        break;
    case Figure::Target::AboveAtMost:
        std::snprintf(text, sizeof text, "at most %s above", Value(figure.limit, figure.unit).c_str());
        break;
    }
    return std::string(text) + (figure.Met() ? ": met" : ": MISSED");
}

}  // namespace

double Figure::Ratio() const
{
    return peer > 0 ? program / peer : 0;
}

bool Figure::Met() const
{
    switch (target) {
    case Target::None:
        return true;
    case Target::RatioAtMost:
        // Ratio gives 0 for a peer of 0, which would pass as met without the first test.
        return peer > 0 && Ratio() <= limit;
    case Target::ProgramBelow:
        // Strict, unlike the other two limits: 500 against a limit of 500 is missed.
        return program < limit;
    case Target::AboveAtMost:
        return program - peer <= limit;
    }
    return false;
}

// Needs at least one value. It sorts its own copy: {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void PrintTable(const std::vector<Figure>& figures)
{
    std::printf("%-62s %11s %11s %7s  %s\n", "figure", "program", "minimal", "ratio", "target");
    for (const Figure& figure : figures) {
        // The dash stays when there is no peer value to divide by.
        char ratio[16] = "-";
        if (figure.peer > 0)
            std::snprintf(ratio, sizeof ratio, "%.2f", figure.Ratio());
        std::printf("%-62s %11s %11s %7s  %s\n", figure.name.c_str(), Value(figure.program, figure.unit).c_str(),
                    Value(figure.peer, figure.unit).c_str(), ratio, TargetText(figure).c_str());
    }
}
