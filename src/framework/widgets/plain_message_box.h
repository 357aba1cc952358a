#pragma once

#include <QMessageBox>
#include <QString>

// A modal message box over the active window whose text shows as written:
// Qt would guess rich text, render markup that came in a host name or an
// address, and follow its links. The program's end answers `onEnd`.
QMessageBox::StandardButton RunPlainMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton,
                                               QMessageBox::StandardButton onEnd);
