#include "ui/tray_tip.h"

#include <QStringList>

QString TrayToolTip(int unseenCount, const QString& status)
{
    QStringList lines{QStringLiteral("TidewickReporter")};
    if (unseenCount == 1)
        lines << QStringLiteral("1 new headline");
    else if (unseenCount > 1)
        lines << QStringLiteral("%1 new headlines").arg(unseenCount);
    if (!status.isEmpty())
        lines << status;
    return lines.join(QLatin1Char('\n'));
}
