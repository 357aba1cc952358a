#pragma once

#include <string>
#include <vector>

// One whole-program figure beside the minimal program's, or the same
// program's in an easier case, and what it is held to: the ratio of the
// two, the program's own value, how far it lies above the other, or
// nothing.
struct Figure {
    enum class Target { None, RatioAtMost, ProgramBelow, AboveAtMost };

    std::string name;
    std::string unit;  // "ms", "MiB" or "%"
    double program = 0;
    double peer = 0;
    Target target = Target::None;
    double limit = 0;

    // program / peer; 0 when the peer's figure is 0.
    double Ratio() const;
    bool Met() const;
};

// The middle value; the mean of the two middle ones for an even count.
double Median(std::vector<double> values);

// The figures as a table: figure, program, minimal program, ratio, target.
void PrintTable(const std::vector<Figure>& figures);
