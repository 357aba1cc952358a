/*
 * Measures contrast from the luminance of linearised sRGB channels, and finds a readable colour by
 * trying blends in small steps until one meets the ratio.
 */
#include "framework/widgets/contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

QColor Mix(const QColor& from, const QColor& to, double share)
{
    const auto channel = [share](float a, float b) { return static_cast<float>(a + (b - a) * share); };
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                            channel(a.blueF(), b.blueF()));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    // The lighter colour goes on top, so argument order does not matter. White on black gives (1 +
    // 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableAgainst(const QColor& color, const QColor& toward, const QColor& background, double ratio)
{
    constexpr int kSteps = 64;
    for (int step = 0; step < kSteps; ++step) {
        // Step 0 tries the colour unchanged and step 32 the halfway blend. The last try is 63/64,
        // so the full target is returned without being measured.
        const QColor mixed = Mix(color, toward, static_cast<double>(step) / kSteps);
        if (ContrastRatio(mixed, background) >= ratio)
            return mixed;
    }
    return toward;
}
