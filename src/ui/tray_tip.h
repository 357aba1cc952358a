#pragma once

#include <QString>

// The tray icon's tip: the program's name, then, while the user has not
// seen every listed headline, how many are new, then the status when there
// is one, each on a line of its own.
QString TrayToolTip(int unseenCount, const QString& status);
