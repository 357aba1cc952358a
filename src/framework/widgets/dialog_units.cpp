#include "framework/widgets/dialog_units.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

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

QFont DialogFont(const std::string& face, int points)
{
    const QString family = QString::fromStdString(face);
    if (QFontDatabase::families().contains(family))
        return QFont(family, points);
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSize(points);
    return font;
}
