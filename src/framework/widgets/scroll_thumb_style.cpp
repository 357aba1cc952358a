#include "framework/widgets/scroll_thumb_style.h"

#include "framework/widgets/contrast.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace {

// A thumb stands 3:1 apart from its track, enough for a part of a control
// to be seen; a dragged one a little more, to show it is held.
constexpr double kThumbContrast = 3.0;
constexpr double kDraggedThumbContrast = 4.5;

class StandOutThumbStyle : public QProxyStyle {
public:
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar || !(bar->subControls & SC_ScrollBarSlider)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QStyleOptionSlider arrowsOnly = *bar;
        arrowsOnly.subControls &=
            ~(SC_ScrollBarSlider | SC_ScrollBarGroove | SC_ScrollBarAddPage | SC_ScrollBarSubPage);
        QProxyStyle::drawComplexControl(control, &arrowsOnly, painter, widget);

        const QColor track = bar->palette.color(QPalette::Button);
        painter->fillRect(subControlRect(CC_ScrollBar, bar, SC_ScrollBarGroove, widget), track);
        const QRect thumb = subControlRect(CC_ScrollBar, bar, SC_ScrollBarSlider, widget);
        if (thumb.isEmpty())
            return;
        const bool dragged = (bar->state & State_Sunken) && (bar->activeSubControls & SC_ScrollBarSlider);
        painter->fillRect(thumb, ReadableAgainst(track, bar->palette.color(QPalette::ButtonText), track,
                                                 dragged ? kDraggedThumbContrast : kThumbContrast));
    }
};

}  // namespace

void MakeScrollThumbsStandOut(QAbstractScrollArea& area)
{
    if (QApplication::style()->name().compare(QStringLiteral("fusion"), Qt::CaseInsensitive) != 0)
        return;
    auto* style = new StandOutThumbStyle;
    // setStyle takes no ownership: the area owns the one style that both bars share, and the style
    // goes with it.
    style->setParent(&area);
    area.verticalScrollBar()->setStyle(style);
    area.horizontalScrollBar()->setStyle(style);
}
