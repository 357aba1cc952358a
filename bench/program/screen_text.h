#pragma once

#include <cstdint>
#include <vector>

// A piece of the screen as grey levels, 0 black to 255 white, row by row.
struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool operator==(const GrayImage&) const = default;
};

// Columns or rows [begin, end).
struct Span {
    int begin = 0;
    int end = 0;
    int Middle() const { return (begin + end) / 2; }
};

// Dark text on a light list or tab: anti-aliased glyphs have pixels this
// dark, where frames, grids and the selection colour have none.
inline constexpr std::uint8_t kTextLevel = 100;

// The runs of pixel rows that hold text: one per line of text shown (a
// list's header, each of its rows).
std::vector<Span> TextLines(const GrayImage& image);

// The runs of pixel columns that hold text, where runs less than `gap`
// columns apart count as one: with a gap wider than a space, one per label.
std::vector<Span> TextLabels(const GrayImage& image, int gap);
