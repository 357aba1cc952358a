#pragma once

#include <QColor>
#include <QPalette>
#include <QString>
#include <QStyle>
#include <QStyleFactory>

#include <memory>
#include <utility>
#include <vector>

// The palettes the drawn parts must stay readable under: Fusion's own light
// one, the dark one commonly given to Fusion, and the colours of
// Adwaita-dark as the GTK platform theme hands them over (its link colour
// left at Qt's blue).
inline std::vector<std::pair<QString, QPalette>> LightAndDarkPalettes()
{
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette light = fusion->standardPalette();

    QPalette fusionDark(QColor(53, 53, 53), QColor(53, 53, 53));
    fusionDark.setColor(QPalette::WindowText, Qt::white);
    fusionDark.setColor(QPalette::ButtonText, Qt::white);
    fusionDark.setColor(QPalette::Text, Qt::white);
    fusionDark.setColor(QPalette::Base, QColor(42, 42, 42));
    fusionDark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    fusionDark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    fusionDark.setColor(QPalette::HighlightedText, Qt::white);
    fusionDark.setColor(QPalette::Link, QColor(42, 130, 218));

    QPalette adwaitaDark(QColor(0x32, 0x32, 0x32), QColor(0x24, 0x24, 0x24));
    adwaitaDark.setColor(QPalette::WindowText, Qt::white);
    adwaitaDark.setColor(QPalette::ButtonText, Qt::white);
    adwaitaDark.setColor(QPalette::Text, Qt::white);
    adwaitaDark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
    adwaitaDark.setColor(QPalette::Highlight, QColor(0x35, 0x84, 0xe4));
    adwaitaDark.setColor(QPalette::HighlightedText, Qt::white);
    adwaitaDark.setColor(QPalette::Link, QColor(0, 0, 255));

    return {{QStringLiteral("Fusion light"), light},
            {QStringLiteral("Fusion dark"), fusionDark},
            {QStringLiteral("Adwaita dark"), adwaitaDark}};
}
