/*
 * Turns rows into tab-separated clipboard text, cleaning both fields first so that the only tabs
 * and newlines left are the separators.
 */
#include "ui/row_copy.h"

#include <QStringList>

namespace {

QString OneLine(const std::string& text)
{
    QString line = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (QChar& c : line) {
        // Replaced one for one, so "a\r\nb" becomes "a", two spaces and "b".
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return line;
}

}  // namespace

QString CopiedRowsText(const std::vector<CopiedRow>& rows)
{
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(rows.size()));
    for (const CopiedRow& row : rows)
        lines.append(OneLine(row.headline) + u'\t' + OneLine(row.address));
    return lines.join(u'\n');
}
