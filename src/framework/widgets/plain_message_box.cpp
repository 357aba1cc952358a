#include "framework/widgets/plain_message_box.h"

#include "framework/widgets/modal_runs.h"

#include <QApplication>

QMessageBox::StandardButton RunPlainMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton,
                                               QMessageBox::StandardButton onEnd)
{
    QMessageBox box(icon, title, QString(), buttons, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setDefaultButton(defaultButton);
    const ModalRun run(0, [&box, onEnd] { box.done(onEnd); });
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
