#include "framework/widgets/group_box.h"

#include <QPainter>
#include <qdrawutil.h>

GroupBox::GroupBox(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
}

QRect GroupBox::FrameRect() const
{
    // With a font height of 17 pixels the frame starts at y = 8, halfway down the title's
    // rectangle, which begins at y = 0.
    return rect().adjusted(0, fontMetrics().height() / 2, 0, 0);
}

// An etched frame and the title on its top line, painted the same way
// under every style.
void GroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    qDrawShadeRect(&painter, FrameRect(), palette(), true, 1, 0);
    if (title().isEmpty())
        return;
    const QFontMetrics metrics = fontMetrics();
    const int gap = metrics.averageCharWidth() / 2;
    const QRect titleRect(metrics.averageCharWidth(), 0, metrics.horizontalAdvance(title()) + 2 * gap,
                          metrics.height());
    painter.fillRect(titleRect, palette().window());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(titleRect, Qt::AlignCenter | Qt::TextSingleLine, title());
}
