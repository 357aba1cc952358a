#include "application_font.h"
#include "dialog_templates.h"
#include "framework/translations.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/dialog_units.h"
#include "framework/widgets/screen_fit.h"
#include "framework/widgets/tab_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Builds a template's window, hands it to `inspect` and ends before it shows.
class ProbeDialog : public CDialog {
public:
    ProbeDialog(const DialogTemplate& dialogTemplate, std::function<void(ProbeDialog&)> inspect)
        : CDialog(dialogTemplate), m_inspect(std::move(inspect))
    {
    }
    using CDialog::GetDlgItem;
    using CDialog::Window;

protected:
    bool OnInitDialog() override
    {
        m_inspect(*this);
        EndDialog(IDCANCEL);
        return false;
    }

private:
    std::function<void(ProbeDialog&)> m_inspect;
};

int Metric(const QWidget& widget, QStyle::PixelMetric metric)
{
    return widget.style()->pixelMetric(metric, nullptr, &widget);
}

// Why a control's text does not fit it, or empty when it does.
std::string TextMisfit(const QWidget& widget)
{
    const QFontMetrics metrics = widget.fontMetrics();
    const QSize size = widget.size();
    const auto misfit = [&](const QString& text, int width, int height) -> std::string {
        if (width <= size.width() && height <= size.height())
            return {};
        return "\"" + text.toStdString() + "\" needs " + std::to_string(width) + "x" + std::to_string(height) + ", has "
               + std::to_string(size.width()) + "x" + std::to_string(size.height());
    };
    if (const auto* button = qobject_cast<const QPushButton*>(&widget)) {
        const int frame = Metric(widget, QStyle::PM_DefaultFrameWidth);
        return misfit(button->text(),
                      metrics.horizontalAdvance(button->text()) + 2 * (Metric(widget, QStyle::PM_ButtonMargin) + frame),
                      metrics.height() + 2 * frame);
    }
    if (const auto* check = qobject_cast<const QCheckBox*>(&widget)) {
        return misfit(check->text(),
                      Metric(widget, QStyle::PM_IndicatorWidth) + Metric(widget, QStyle::PM_CheckBoxLabelSpacing)
                          + metrics.horizontalAdvance(check->text()),
                      std::max(metrics.height(), Metric(widget, QStyle::PM_IndicatorHeight)));
    }
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        if (label->text().isEmpty())
            return {};
        if (label->wordWrap()) {
            const QRect wrapped =
                metrics.boundingRect(QRect(0, 0, size.width(), 10000), Qt::TextWordWrap, label->text());
            return misfit(label->text(), wrapped.width(), wrapped.height());
        }
        // Trailing blanks draw nothing, so they may fall outside.
        const QString shown = label->text().trimmed();
        return misfit(shown, metrics.horizontalAdvance(shown), metrics.height());
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        // The title sits one average character in, with half a character
        // of gap on each side.
        return misfit(group->title(), metrics.horizontalAdvance(group->title()) + 3 * metrics.averageCharWidth(),
                      metrics.height());
    }
    if (qobject_cast<const QLineEdit*>(&widget))
        return misfit("edit box", 0, metrics.height() + 2 * Metric(widget, QStyle::PM_DefaultFrameWidth));
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return misfit(combo->itemText(0), combo->sizeHint().width(), combo->sizeHint().height());
    if (const auto* tabs = qobject_cast<const TabControl*>(&widget)) {
        const QTabBar& bar = *tabs->Bar();
        // The room around a label that the application's style keeps when
        // it draws a tab, whatever style the bar itself was given.
        const int space = QApplication::style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, &bar);
        for (int i = 0; i < bar.count(); ++i) {
            const QString text = bar.tabText(i);
            const QRect tab = bar.tabRect(i);
            if (metrics.horizontalAdvance(text) + space > tab.width() || tab.right() >= size.width())
                return "tab \"" + text.toStdString() + "\" is " + std::to_string(tab.width()) + " wide, needs "
                       + std::to_string(metrics.horizontalAdvance(text) + space);
        }
    }
    return {};
}

// The part of a control that must stay clear of the others: a tab control
// only along its tab strip, since its pages lie over its panel.
QRect SolidPart(const QWidget& widget)
{
    if (const auto* tabs = qobject_cast<const TabControl*>(&widget))
        return QRect(widget.mapToParent(tabs->Bar()->pos()), tabs->Bar()->size());
    return widget.geometry();
}

std::string Described(const QWidget& widget, QRect rect)
{
    return widget.objectName().toStdString() + " at " + std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " "
           + std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

struct Walked {
    std::string name;
    const DialogTemplate& (*dialogTemplate)();
    // Tabs their owner adds, by control.
    std::map<int, std::vector<QString>> tabs;
};

// The tabs' texts in the language installed now.
std::vector<Walked> Dialogs()
{
    return {
        {"main window",
         HeadlineDialogTemplate,
         {{IDC_TAB_LISTS,
           {QCoreApplication::translate("CHeadlineDlg", "Current Headlines"),
            QCoreApplication::translate("CHeadlineDlg", "Archive")}}}},
        {"options", OptionsDialogTemplate, {}},
        {"upgrade", UpgradeDialogTemplate, {}},
        {"about", AboutDialogTemplate, {}},
    };
}

// Every template at desktop fonts of 8 to 14 points, the common defaults of
// 9 and 11 and a half-point size among them, at scale factors up to 2
// (a scaled desktop gives the same font a larger pixel size while the
// style's own margins stay as they are), in English and in every shipped
// language: every text fits its control, and controls overlap only where one
// holds the other.
TEST(TemplateFit, TextsFitAndControlsKeepApartAtEveryFontScaleAndLanguage)
{
    int cases = 0;
    for (const char* language : {"C", "de", "es", "fr"}) {
        const Translations translations{QLocale(QString::fromLatin1(language))};
        for (const qreal points : {8.0, 9.0, 10.0, 11.0, 12.0, 13.5, 14.0}) {
            for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
                const ApplicationFont font(points * scale);
                for (const Walked& walked : Dialogs()) {
                    ++cases;
                    SCOPED_TRACE(walked.name + " in " + language + " at " + std::to_string(points) + " pt x "
                                 + std::to_string(scale));
                    ProbeDialog probe(walked.dialogTemplate(), [&](ProbeDialog& dialog) {
                        for (const auto& [id, texts] : walked.tabs) {
                            for (const QString& text : texts)
                                dialog.GetDlgItem<TabControl>(id)->InsertItem(static_cast<int>(texts.size()), text);
                        }
                        const std::vector<ControlTemplate>& controls = walked.dialogTemplate().controls;
                        std::vector<const QWidget*> widgets;
                        for (const QWidget* widget : dialog.Window()->findChildren<QWidget*>()) {
                            if (widget->objectName().startsWith(QStringLiteral("control")))
                                widgets.push_back(widget);
                        }
                        ASSERT_EQ(widgets.size(), controls.size());
                        // The designed client area: a resizable window may be
                        // smaller on the screen and lays itself out again; a
                        // dialog that scrolls holds its controls on a page.
                        const QWidget& holder = *widgets.front()->parentWidget();
                        const DialogTemplate& designed = walked.dialogTemplate();
                        const QRect client = (designed.style & dlg::kResizable)
                                                 ? DialogUnits(holder.font()).Rect(0, 0, designed.cx, designed.cy)
                                                 : holder.rect();
                        for (const QWidget* widget : widgets) {
                            const std::string name = widget->objectName().toStdString();
                            EXPECT_EQ(TextMisfit(*widget), "") << name;
                            EXPECT_TRUE(client.contains(widget->geometry())) << name << " leaves the dialog";
                        }
                        for (std::size_t a = 0; a < widgets.size(); ++a) {
                            for (std::size_t b = a + 1; b < widgets.size(); ++b) {
                                const QWidget& first = *widgets[a];
                                const QWidget& second = *widgets[b];
                                // Pages of a tab control take turns in one place.
                                if (first.isHidden() || second.isHidden())
                                    continue;
                                const QRect one = SolidPart(first);
                                const QRect other = SolidPart(second);
                                if (!one.intersects(other))
                                    continue;
                                const bool held = (qobject_cast<const QGroupBox*>(&first) && one.contains(other))
                                                  || (qobject_cast<const QGroupBox*>(&second) && other.contains(one));
                                EXPECT_TRUE(held) << Described(first, one) << " overlaps " << Described(second, other);
                            }
                        }
                    });
                    probe.DoModal();
                }
            }
        }
    }
    EXPECT_EQ(cases, 448);
}

TEST(ScreenFit, TheTallestListGivesUpHeightAndWhatLiesBelowMovesUp)
{
    struct Case {
        int excess;
        int taken;
    };
    // A group box holding a list, a button below both, a label above.
    for (const Case& c : {Case{0, 0}, Case{30, 30}, Case{500, 70}}) {
        std::vector<PlacedControl> controls{
            {QRect(0, 0, 100, 20)}, {QRect(0, 30, 200, 110)}, {QRect(10, 40, 180, 90), true}, {QRect(0, 150, 50, 20)}};
        EXPECT_EQ(ShortenTallestList(controls, c.excess, 20), c.taken);
        EXPECT_EQ(controls[0].rect, QRect(0, 0, 100, 20));
        EXPECT_EQ(controls[1].rect, QRect(0, 30, 200, 110 - c.taken));
        EXPECT_EQ(controls[2].rect, QRect(10, 40, 180, 90 - c.taken));
        EXPECT_EQ(controls[3].rect, QRect(0, 150 - c.taken, 50, 20));
    }
    std::vector<PlacedControl> noList{{QRect(0, 0, 10, 10)}};
    EXPECT_EQ(ShortenTallestList(noList, 50, 0), 0);
}

// The test screen stands in for a small one: with a large font the options
// dialog is taller than it. It fits the screen, its filter list is shorter,
// and Save and Cancel can be brought into view.
TEST(ScreenFit, ADialogTallerThanTheScreenFitsAndKeepsSaveAndCancelReachable)
{
    const ApplicationFont font(14 * 1.5);
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    ProbeDialog probe(OptionsDialogTemplate(), [&](ProbeDialog& dialog) {
        QDialog& window = *dialog.Window();
        EXPECT_LE(window.height(), screen.height());
        EXPECT_LE(window.width(), screen.width());
        const ControlTemplate& filters =
            *std::ranges::find(OptionsDialogTemplate().controls, IDC_FILTER_LIST, &ControlTemplate::id);
        EXPECT_LT(dialog.GetDlgItem(IDC_FILTER_LIST)->height(), filters.cy * window.fontMetrics().height() / 8);
        window.show();
        auto* area = window.findChild<QScrollArea*>();
        for (const int id : {IDOK, IDCANCEL}) {
            QWidget& button = *dialog.GetDlgItem(id);
            if (area)
                area->ensureWidgetVisible(&button, 0, 0);
            const QRect shown(button.mapTo(&window, QPoint(0, 0)), button.size());
            EXPECT_TRUE(window.rect().contains(shown)) << id;
        }
    });
    probe.DoModal();
}

}  // namespace
