#pragma once

#include <QFont>
#include <QRect>

// Converts dialog units to pixels from the dialog font's average character
// width w and height h: x * w / 4 and y * h / 8, so a dialog keeps its
// designed proportions whatever the font.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(qreal baseWidth, int baseHeight) : m_baseWidth(baseWidth), m_baseHeight(baseHeight) {}

    int X(int dialogUnits) const { return static_cast<int>(dialogUnits * m_baseWidth / 4); }
    int Y(int dialogUnits) const { return dialogUnits * m_baseHeight / 8; }
    QRect Rect(int x, int y, int cx, int cy) const { return {X(x), Y(y), X(cx), Y(cy)}; }

private:
    qreal m_baseWidth;
    int m_baseHeight;
};
