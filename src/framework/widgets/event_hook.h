#pragma once

#include <QObject>

#include <functional>

class QEvent;

// Hands the events of one object to `handler` before the object sees them;
// the handler returns true to stop an event there. Owned by the watched
// object, so it goes with it.
class EventHook : public QObject {
public:
    using Handler = std::function<bool(QEvent&)>;

    static void Install(QObject& watched, Handler handler) { new EventHook(watched, std::move(handler)); }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return m_handler(*event); }

private:
    EventHook(QObject& watched, Handler handler) : QObject(&watched), m_handler(std::move(handler))
    {
        watched.installEventFilter(this);
    }

    Handler m_handler;
};
