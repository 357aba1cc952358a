#include "framework/widgets/dialog_units.h"

#include <QFontMetrics>

namespace {
// The average width of the Latin letters, rounded, as dialog base units
// are measured.
int AverageLetterWidth(const QFontMetrics& metrics)
{
    const int total = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return (total / 26 + 1) / 2;
}
}  // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    m_baseWidth = AverageLetterWidth(metrics);
    m_baseHeight = metrics.height();
}
