/*
 * Collects the tip's parts in a list and joins them last, so a part left out leaves no blank line.
 */
#include "ui/tray_tip.h"

#include <QCoreApplication>
#include <QStringList>

QString TrayToolTip(int unseenCount, const QString& status)
{
    QStringList lines{QStringLiteral("TidewickReporter")};
    if (unseenCount > 0)
        lines << QCoreApplication::translate("TrayToolTip", "%n new headlines", nullptr, unseenCount);
    if (!status.isEmpty())
        lines << status;
    return lines.join(QLatin1Char('\n'));
}
