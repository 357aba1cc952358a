/*
 * Runs a modal save dialog and turns what the user picked into a path and an export format. The
 * suffix the dialog adds and the final format share one filter-to-format mapping, so the two agree
 * for a name typed without a suffix.
 */
#include "ui/export_choice.h"

#include "framework/widgets/modal_runs.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kCsvFilter = QStringLiteral("CSV (*.csv)");

QString HtmlFilter()
{
    return QCoreApplication::translate("ExportChoice", "HTML page (*.html)");
}

QString SuffixOf(ExportFormat format)
{
    return format == ExportFormat::Html ? QStringLiteral("html") : QStringLiteral("csv");
}

ExportFormat FormatOfFilter(const QString& filter)
{
    // The filter is recognised by its translated text, so it must come from the same HtmlFilter()
    // that filled the dialog; any other text means CSV.
    return filter == HtmlFilter() ? ExportFormat::Html : ExportFormat::Csv;
}

ExportFormat FormatFor(const QString& path, const QString& filter)
{
    // Only the part after the last dot counts, in upper or lower case: "news.HTM" is HTML even
    // under the CSV filter, while "news.txt" takes the filter's format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return ExportFormat::Csv;
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return ExportFormat::Html;
    return FormatOfFilter(filter);
}

// The user's documents, or their home where they have none.
QString FirstPath()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
    return QDir(folder).filePath(QStringLiteral("archive.csv"));
}

}  // namespace

std::optional<ExportChoice> ChooseExportFile(QWidget& window)
{
    QFileDialog dialog(&window, QCoreApplication::translate("ExportChoice", "Export Archive"), FirstPath());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({kCsvFilter, HtmlFilter()});
    dialog.setDefaultSuffix(SuffixOf(ExportFormat::Csv));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(SuffixOf(FormatOfFilter(filter))); });
    int result;
    {
        // Rejecting the dialog makes exec() return, so a run ended this way comes out below as a
        // cancel.
        const ModalRun run(0, [&dialog] { dialog.reject(); });
        result = dialog.exec();
    }
    if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().constFirst();
    return ExportChoice{path, FormatFor(path, dialog.selectedNameFilter())};
}
