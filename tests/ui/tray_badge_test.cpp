#include "framework/widgets/contrast.h"
#include "test_palettes.h"
#include "ui/program_icon.h"
#include "ui/tray_badge.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The icon's picture at `size` as a panel of `panel`'s colour shows it.
QImage OnPanel(const QIcon& icon, int size, const QColor& panel)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(panel);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, icon.pixmap(QSize(size, size), 1.0));
    return image;
}

bool Differs(QRgb a, QRgb b)
{
    constexpr int kNoticeable = 40;
    return std::abs(qRed(a) - qRed(b)) > kNoticeable || std::abs(qGreen(a) - qGreen(b)) > kNoticeable
           || std::abs(qBlue(a) - qBlue(b)) > kNoticeable;
}

// The colour most of `pixels` have, counted in steps of 16 per channel and
// read back as the middle of its step.
QColor MostCommon(const std::vector<QRgb>& pixels)
{
    std::map<QRgb, int> counts;
    for (const QRgb pixel : pixels)
        ++counts[qRgb(qRed(pixel) & 0xf0, qGreen(pixel) & 0xf0, qBlue(pixel) & 0xf0)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return QColor(qRed(most->first) | 8, qGreen(most->first) | 8, qBlue(most->first) | 8);
}

// What the badge is made of on the screen: the pixels where the badged
// picture differs from the plain one, its edge (those next to a pixel that
// does not, or to the picture's border) and the rest inside.
struct BadgePixels {
    std::vector<QRgb> edge;
    std::vector<QRgb> inside;
};

BadgePixels BadgeOn(const QImage& badged, const QImage& plain)
{
    const int size = badged.width();
    const auto inBadge = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size && y < size && Differs(badged.pixel(x, y), plain.pixel(x, y));
    };
    BadgePixels pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!inBadge(x, y))
                continue;
            const bool edge = !inBadge(x - 1, y) || !inBadge(x + 1, y) || !inBadge(x, y - 1) || !inBadge(x, y + 1);
            (edge ? pixels.edge : pixels.inside).push_back(badged.pixel(x, y));
        }
    }
    return pixels;
}

// How far the digits stand from the fill: the contrast that at least
// `strokes` pixels inside the badge reach against it, the faintest of the
// strongest few, so that a stray pixel does not count as text.
double DigitContrast(const std::vector<QRgb>& inside, const QColor& fill, std::size_t strokes)
{
    std::vector<double> contrasts;
    for (const QRgb pixel : inside)
        contrasts.push_back(ContrastRatio(QColor(pixel), fill));
    std::sort(contrasts.begin(), contrasts.end(), std::greater<>());
    return contrasts.size() < strokes ? 1.0 : contrasts[strokes - 1];
}

TEST(TrayBadge, CountsUpTo99ThenSay99Plus)
{
    const struct {
        int count;
        const char* text;
    } cases[] = {{1, "1"}, {9, "9"}, {10, "10"}, {99, "99"}, {100, "99+"}, {123456, "99+"}};
    for (const auto& c : cases)
        EXPECT_EQ(BadgeText(c.count), QString::fromLatin1(c.text)) << c.count;
}

TEST(TrayBadge, NoCountLeavesTheIconAsItIsAndACountDrawsEveryTraySize)
{
    const QIcon icon = ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(BadgedIcon(icon, 0).cacheKey(), icon.cacheKey());
    EXPECT_EQ(BadgedIcon(icon, -1).cacheKey(), icon.cacheKey());
    const QIcon badged = BadgedIcon(icon, 3);
    for (const int size : kTrayIconSizes) {
        EXPECT_TRUE(badged.availableSizes().contains(QSize(size, size))) << size;
        EXPECT_EQ(badged.pixmap(QSize(size, size), 1.0).size(), QSize(size, size)) << size;
    }
}

// Each count draws its own digits at every size, and every count above 99
// the same "99+".
TEST(TrayBadge, TheDigitsShowAtEverySize)
{
    const QIcon icon = ProgramIcon();
    const QColor panel = LightAndDarkPalettes().front().second.color(QPalette::Window);
    for (const int size : kTrayIconSizes) {
        const auto drawn = [&](int count) { return OnPanel(BadgedIcon(icon, count), size, panel); };
        EXPECT_NE(drawn(7), drawn(8)) << size;
        EXPECT_NE(drawn(7), drawn(77)) << size;
        EXPECT_NE(drawn(99), drawn(100)) << size;
        EXPECT_EQ(drawn(100), drawn(5000)) << size;
    }
}

// Read on the pixels a panel shows: the badge covers a good part of the
// icon, its digits stand 4.5:1 from its fill, and its edge 3:1 from the
// panel, light or dark.
TEST(TrayBadge, ReadableOnLightAndDarkPanelsAtSmallAndLargeSizes)
{
    const QIcon icon = ProgramIcon();
    for (const auto& [paletteName, palette] : LightAndDarkPalettes()) {
        const QColor panel = palette.color(QPalette::Window);
        for (const int size : {16, 22, 48}) {
            for (const int count : {1, 42, 100}) {
                SCOPED_TRACE(testing::Message() << paletteName.toStdString() << ", " << size << " px, count " << count);
                const BadgePixels badge =
                    BadgeOn(OnPanel(BadgedIcon(icon, count), size, panel), OnPanel(icon, size, panel));
                ASSERT_GE(badge.edge.size() + badge.inside.size(), static_cast<std::size_t>(size * size / 8));
                const QColor edge = MostCommon(badge.edge);
                EXPECT_GE(ContrastRatio(edge, panel), 3.0)
                    << edge.name().toStdString() << " on " << panel.name().toStdString();
                const QColor fill = MostCommon(badge.inside);
                const std::size_t strokes = std::max<std::size_t>(3, badge.inside.size() / 20);
                EXPECT_GE(DigitContrast(badge.inside, fill, strokes), 4.5) << "digits on " << fill.name().toStdString();
            }
        }
    }
}

}  // namespace
