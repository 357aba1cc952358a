/*
 * Runs an archive export from the window and reports its failure. From 100,000 rows on, a progress
 * dialog also serves as the stop signal: its Cancel button and the ModalRun callback both cancel
 * it, and the row callback passes that on to ExportArchive by returning false. Smaller exports
 * have no dialog, and their callback never asks to stop.
 */
#include "ui/archive_export_run.h"

#include "framework/message_box.h"
#include "framework/translations.h"
#include "framework/widgets/modal_runs.h"
#include "ui/export_choice.h"

#include <QCoreApplication>
#include <QFile>
#include <QProgressDialog>

#include <memory>

namespace {

// Fewer rows are written before a progress dialog would have shown.
constexpr std::size_t kRowsWithProgress = 100'000;

// The dialog counts in int, so `count` has to fit one.
std::unique_ptr<QProgressDialog> ProgressOver(QWidget& window, std::size_t count)
{
    auto progress = std::make_unique<QProgressDialog>(
        QCoreApplication::translate("ArchiveExportRun", "Exporting the archive…"),
        QCoreApplication::translate("ArchiveExportRun", "Cancel"), 0, static_cast<int>(count), &window);
    progress->setWindowTitle(QCoreApplication::translate("ArchiveExportRun", "Export Archive"));
    progress->setWindowModality(Qt::WindowModal);
    // Shows the dialog without Qt's usual delay of some seconds.
    progress->setMinimumDuration(0);
    progress->setValue(0);
    return progress;
}

}  // namespace

void RunArchiveExport(QWidget& window, const ExportChoice& choice, std::size_t count, const ExportRowAt& rowAt)
{
    std::unique_ptr<QProgressDialog> progress = count >= kRowsWithProgress ? ProgressOver(window, count) : nullptr;
    std::error_code error;
    {
        // The callback refers to `progress`, so the block ends this object before the dialog is
        // destroyed.
        const ModalRun run(0, [&progress] {
            if (progress)
                progress->cancel();
        });
        error = ExportArchive(QFile::encodeName(choice.path).toStdString(), choice.format, count, rowAt,
                              [&progress](std::size_t written) {
                                  if (!progress)
                                      return true;
                                  // On a modal dialog this call also handles pending events, which
                                  // lets a click on Cancel arrive before the next line asks.
                                  progress->setValue(static_cast<int>(written));
                                  return !progress->wasCanceled();
                              });
    }
    progress.reset();
    if (error && error != std::errc::operation_canceled)
        AfxMessageBox(Filled(QCoreApplication::translate("ArchiveExportRun", "Cannot export the archive to %1: %2."),
                             {choice.path.toStdString(), error.message()}));
}
