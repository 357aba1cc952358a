#include "ui/program_icon.h"

#include "builtin_settings.h"

#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QString>

QIcon ProgramIcon()
{
    QIcon icon;
    for (const int size : kProgramIconSizes) {
        // Read as PNG outright: a reader left to detect the format loads
        // every image format plugin to ask it, on the way to the first frame.
        QImageReader reader(QStringLiteral(":/icons/%1x%1/tidewickreporter.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

QIcon ThemedProgramIcon()
{
    return QIcon::fromTheme(QString::fromLatin1(builtin::kAppId), ProgramIcon());
}
