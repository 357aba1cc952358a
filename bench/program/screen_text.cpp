/*
 * Finds text by darkness alone: a pixel row or column holds text if one of its pixels is below
 * kTextLevel, and Runs joins such rows or columns into spans.
 */
#include "screen_text.h"

#include <functional>

namespace {

std::vector<Span> Runs(int count, int gap, const std::function<bool(int)>& holdsText)
{
    std::vector<Span> runs;
    for (int n = 0; n < count; ++n) {
        if (!holdsText(n))
            continue;
        // With gap 8, a run ending at 20 takes in column 27 (27 - 20 = 7), while column 28 starts
        // a new one.
        if (!runs.empty() && n - runs.back().end < gap)
            runs.back().end = n + 1;
        else
            runs.push_back({n, n + 1});
    }
    return runs;
}

}  // namespace

std::vector<Span> TextLines(const GrayImage& image)
{
    return Runs(image.height, 1, [&](int y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.At(x, y) < kTextLevel)
                return true;
        }
        return false;
    });
}

std::vector<Span> TextLabels(const GrayImage& image, int gap)
{
    return Runs(image.width, gap, [&](int x) {
        for (int y = 0; y < image.height; ++y) {
            if (image.At(x, y) < kTextLevel)
                return true;
        }
        return false;
    });
}
