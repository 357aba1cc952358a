#include "ui/system_tray.h"

#include "app/messages.h"

#include <QIcon>
#include <QSystemTrayIcon>

namespace {

LPARAM MouseEventFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Trigger:
        return WM_LBUTTONUP;
    case QSystemTrayIcon::Context:
        return WM_RBUTTONUP;
    case QSystemTrayIcon::MiddleClick:
        return WM_MBUTTONUP;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return WM_MOUSEMOVE;
}

QString FromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt docks the icon again by itself when a tray appears after the program
// started, or when the tray restarts, so IsShown asks afresh every time.
class QtSystemTray : public SystemTray {
public:
    explicit QtSystemTray(const QIcon& icon) : m_icon(icon) {}

    void Add(HWND window) override
    {
        if (m_trayIcon)
            return;
        m_trayIcon = std::make_unique<QSystemTrayIcon>(m_icon);
        m_trayIcon->setToolTip(QStringLiteral("TidewickReporter"));
        QObject::connect(m_trayIcon.get(), &QSystemTrayIcon::activated,
                         [window](QSystemTrayIcon::ActivationReason reason) {
                             PostMessage(window, Message(WM_TRAY_NOTIFY, {}, MouseEventFor(reason)));
                         });
        m_trayIcon->show();
    }

    void Remove() override
    {
        if (m_trayIcon)
            m_trayIcon->hide();
        m_trayIcon.reset();
    }

    bool IsShown() const override
    {
        return m_trayIcon && m_trayIcon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
    }

    void ShowBalloon(const std::string& title, const std::string& text, int milliseconds) override
    {
        if (m_trayIcon)
            m_trayIcon->showMessage(FromUtf8(title), FromUtf8(text), QSystemTrayIcon::Information, milliseconds);
    }

private:
    QIcon m_icon;
    std::unique_ptr<QSystemTrayIcon> m_trayIcon;
};

}  // namespace

std::unique_ptr<SystemTray> MakeSystemTray(const QIcon& icon)
{
    return std::make_unique<QtSystemTray>(icon);
}
