#pragma once

#include "model/archive_export.h"

#include <QString>

#include <optional>

class QWidget;

// Where to export the archive and as what.
struct ExportChoice {
    QString path;
    ExportFormat format = ExportFormat::Csv;
};

// Asks in a save dialog over `window`, with the filters "CSV (*.csv)" and
// "HTML page (*.html)", which also give a name without a suffix its own.
// The format is the chosen filter's, unless the name ends in the other's
// suffix. Nothing when the user cancels, or the program ends meanwhile.
std::optional<ExportChoice> ChooseExportFile(QWidget& window);
