/*
 * Keeps the whole text apart from the shown one and cuts it anew from the whole whenever the text,
 * the size or the font changes.
 */
#include "framework/widgets/elided_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QResizeEvent>

#include <algorithm>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent)
{
    // Shown as typed, even where the text looks like markup.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::SetFullText(const QString& text)
{
    m_fullText = text;
    setToolTip(text);
    setAccessibleName(text);
    Elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    Elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        Elide();
}

void ElidedLabel::Elide()
{
    // The margin lies on both sides, hence twice.
    const int width = std::max(contentsRect().width() - 2 * margin(), 0);
    setText(fontMetrics().elidedText(m_fullText, Qt::ElideRight, width));
}
