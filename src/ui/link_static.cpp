#include "ui/link_static.h"

#include "framework/shell_open.h"
#include "framework/widgets/accessible_names.h"
#include "framework/widgets/beep.h"
#include "framework/widgets/contrast.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>

namespace {

// Until SetURL gives the real address, a click writes to the maker.
constexpr char kDefaultUrl[] = "mailto:tidewick@tidewick-maker.example";

// Text stands 4.5:1 apart from its background to be read easily.
constexpr double kTextContrast = 4.5;

}  // namespace

CLinkStatic::CLinkStatic() : m_strURL(kDefaultUrl)
{
}

void CLinkStatic::SetURL(const std::string& url)
{
    m_strURL = url;
    if (QLabel* label = GetLabel())
        label->setToolTip(QString::fromStdString(url));
}

// The palette's link colour, taken toward the text colour where it is too
// faint on the window's background, as blue is on a dark one. A visited
// link keeps the colour of an unvisited one. A tab stop, as a button is.
void CLinkStatic::PreSubclassWindow()
{
    QLabel& label = *GetLabel();
    const QPalette& palette = label.palette();
    m_crLink = ReadableAgainst(palette.color(QPalette::Link), palette.color(QPalette::WindowText),
                               palette.color(QPalette::Window), kTextContrast);
    label.setFocusPolicy(Qt::StrongFocus);
    label.setToolTip(QString::fromStdString(m_strURL));
    ApplyLinkLook();
    AnnounceAsLink(*GetLabel());
}

bool CLinkStatic::IsPicture() const
{
    return !GetLabel()->pixmap().isNull();
}

// Text is underlined in the link colour over the dialog's own background,
// or, while it has the focus, in the selection's colours; a picture is
// drawn as it always is.
void CLinkStatic::ApplyLinkLook()
{
    QLabel& label = *GetLabel();
    if (IsPicture())
        return;
    QFont underlined = label.font();
    underlined.setUnderline(true);
    label.setFont(underlined);
    QPalette palette = label.palette();
    const bool focused = label.hasFocus();
    // Unfocused, the label fills no background: the dialog's shows through.
    if (focused) {
        palette.setColor(QPalette::WindowText, palette.color(QPalette::HighlightedText));
        palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    } else {
        palette.setColor(QPalette::WindowText, m_crLink);
    }
    label.setPalette(palette);
    label.setAutoFillBackground(focused);
}

bool CLinkStatic::OnLabelEvent(QEvent& event)
{
    if (event.type() == QEvent::FocusIn || event.type() == QEvent::FocusOut) {
        ApplyLinkLook();
        return false;
    }
    if (event.type() == QEvent::KeyPress) {
        const auto& key = static_cast<QKeyEvent&>(event);
        if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter && key.key() != Qt::Key_Space)
            return false;
        // Held down, the key opens the address once.
        if (!key.isAutoRepeat())
            OnClicked();
        return true;
    }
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
    if (!ShellOpen(m_strURL))
        MessageBeep();
    QApplication::restoreOverrideCursor();
}
