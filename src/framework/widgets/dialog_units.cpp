#include "framework/widgets/dialog_units.h"

#include <QFontMetrics>

namespace {
// The average width of the Latin letters, unrounded: a width rounded to
// whole pixels gives texts up to half a pixel less room per letter at some
// font sizes, enough to clip a label designed to the letter.
qreal AverageLetterWidth(const QFontMetrics& metrics)
{
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return qreal(metrics.horizontalAdvance(letters)) / qreal(letters.size());
}
}  // namespace

DialogUnits::DialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    m_baseWidth = AverageLetterWidth(metrics);
    m_baseHeight = metrics.height();
}
