#include "ui/link_static.h"

#include "framework/shell_open.h"
#include "framework/widgets/accessible_names.h"
#include "framework/widgets/beep.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

namespace {

// Until SetURL gives the real address, a click writes to the maker.
constexpr char kDefaultUrl[] = "mailto:tidewick@tidewick-maker.example";

// A visited link keeps the colour of an unvisited one.
const QColor kLinkBlue(0, 0, 255);

}  // namespace

CLinkStatic::CLinkStatic() : m_crLink(kLinkBlue), m_crVisited(kLinkBlue), m_strURL(kDefaultUrl) {}

void CLinkStatic::SetURL(const std::string& url)
{
    m_strURL = url;
    if (QLabel* label = GetLabel())
        label->setToolTip(QString::fromStdString(url));
}

void CLinkStatic::PreSubclassWindow()
{
    GetLabel()->setToolTip(QString::fromStdString(m_strURL));
    ApplyLinkLook();
    AnnounceAsLink(*GetLabel());
}

bool CLinkStatic::IsPicture() const
{
    return !GetLabel()->pixmap().isNull();
}

// Text is underlined in the link colour over the dialog's own background;
// a picture is drawn as it always is.
void CLinkStatic::ApplyLinkLook()
{
    QLabel& label = *GetLabel();
    if (IsPicture())
        return;
    QFont underlined = label.font();
    underlined.setUnderline(true);
    label.setFont(underlined);
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, m_bVisited == 1 ? m_crVisited : m_crLink);
    label.setPalette(palette);
    label.setAutoFillBackground(false);
}

bool CLinkStatic::OnLabelEvent(QEvent& event)
{
    if (event.type() != QEvent::MouseButtonRelease)
        return false;
    const auto& mouse = static_cast<QMouseEvent&>(event);
    if (mouse.button() != Qt::LeftButton || !GetLabel()->rect().contains(mouse.position().toPoint()))
        return false;
    OnClicked();
    return true;
}

void CLinkStatic::OnClicked()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The caption stands in for a missing address, for good; the tooltip
    // keeps what it was given.
    if (m_strURL.empty())
        m_strURL = GetLabel()->text().toStdString();
    if (ShellOpen(m_strURL)) {
        m_bVisited = 1;
        ApplyLinkLook();
        GetLabel()->update();
    } else {
        MessageBeep();
    }
    QApplication::restoreOverrideCursor();
}
