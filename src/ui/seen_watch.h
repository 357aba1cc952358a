#pragma once

#include <QTimer>

#include <chrono>
#include <functional>

class QWidget;

// Tells when the user has seen the current headlines: once the window has
// been shown, not minimised, active and on the Current Headlines tab for a
// while without a break. A break starts the while again.
class SeenWatch : public QObject {
public:
    static constexpr std::chrono::milliseconds kSeenAfter{3000};

    // Watches `window`; `onSeen` runs each time the while has passed.
    SeenWatch(QWidget& window, std::function<void()> onSeen, std::chrono::milliseconds seenAfter = kSeenAfter);
    SeenWatch(const SeenWatch&) = delete;
    SeenWatch& operator=(const SeenWatch&) = delete;

    // Whether the user is looking at the current headlines now, so that a
    // headline arriving now is seen as it arrives.
    bool Watched() const;
    void SetCurrentTabShown(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow();

    QWidget& m_window;
    std::function<void()> m_onSeen;
    bool m_currentTabShown = true;
    QTimer m_while;
};
