#include "ui/tray_badge.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMostShown = 99;
// The corners' radius against the badge's height: rounded, but with long
// straight edges, which stay crisp at 16 px where a round end would blur
// its ring into the panel.
constexpr double kCornerShare = 0.25;

// Relative luminance 0.23, the middle (by contrast) of a light panel's
// #efefef and a dark one's #353535: 3.25:1 from either, more from white or
// black.
const QColor kRing(0xff, 0x29, 0x29);
const QColor kFill(0xa5, 0x1d, 0x2d);
const QColor kDigits(Qt::white);

// The badge's parts at one icon size, in whole pixels, so that its straight
// edges fall on pixel rows and keep their pure colours.
struct BadgeMetrics {
    int height;
    int ring;
    // Space between the ring and the digits, above and below them.
    int margin;
};

BadgeMetrics MetricsFor(int size)
{
    const int height = static_cast<int>(std::lround(size * 0.625));
    const int ring = std::max(1, static_cast<int>(std::lround(size / 16.0)));
    const int inner = height - 2 * ring;
    return {height, ring, std::max(1, static_cast<int>(std::lround(inner * 0.1)))};
}

// The text's outline, scaled to the digits' height and, where it would not
// fit into `maxWidth`, narrowed: at 16 px three characters need it.
QPainterPath DigitsPath(const QString& text, double digitHeight, double maxWidth)
{
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    const double scale = digitHeight / bounds.height();
    const double xScale = std::min(scale, maxWidth / bounds.width());
    QTransform transform;
    transform.scale(xScale, scale);
    transform.translate(-bounds.left(), -bounds.top());
    return transform.map(path);
}

QPixmap BadgedPixmap(const QIcon& icon, int size, const QString& text)
{
    QImage image = icon.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.size() != QSize(size, size))
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const BadgeMetrics metrics = MetricsFor(size);
    const int inner = metrics.height - 2 * metrics.ring;
    const double digitHeight = inner - 2 * metrics.margin;
    // The rounded corners give up a little of the width on each side.
    const double endRoom = inner * kCornerShare;
    const QPainterPath digits = DigitsPath(text, digitHeight, size - 2 * metrics.ring - 2 * endRoom);
    const int width =
        std::clamp(static_cast<int>(std::ceil(digits.boundingRect().width() + 2 * endRoom)) + 2 * metrics.ring,
                   metrics.height, size);

    const QRect outer(size - width, size - metrics.height, width, metrics.height);
    const QRect fill = outer.adjusted(metrics.ring, metrics.ring, -metrics.ring, -metrics.ring);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kRing);
    const double radius = outer.height() * kCornerShare;
    painter.drawRoundedRect(QRectF(outer), radius, radius);
    painter.setBrush(kFill);
    painter.drawRoundedRect(QRectF(fill), radius - metrics.ring, radius - metrics.ring);
    const QRectF shape = digits.boundingRect();
    painter.translate(fill.left() + (fill.width() - shape.width()) / 2.0,
                      fill.top() + (fill.height() - shape.height()) / 2.0);
    painter.setBrush(kDigits);
    painter.drawPath(digits);
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace

QString BadgeText(int count)
{
    return count > kMostShown ? QStringLiteral("%1+").arg(kMostShown) : QString::number(count);
}

QIcon BadgedIcon(const QIcon& icon, int count)
{
    if (count <= 0)
        return icon;
    const QString text = BadgeText(count);
    QIcon badged;
    for (const int size : kTrayIconSizes)
        badged.addPixmap(BadgedPixmap(icon, size, text));
    return badged;
}
