#pragma once

#include "model/archive_export.h"

#include <cstddef>

class QWidget;
struct ExportChoice;

// Writes `count` rows from `rowAt` to the file chosen. A large export
// shows its progress over `window` with a Cancel button, which, like the
// program's end meanwhile, stops it and leaves no file; a failure is told
// in a message box that names the file and the reason.
void RunArchiveExport(QWidget& window, const ExportChoice& choice, std::size_t count, const ExportRowAt& rowAt);
