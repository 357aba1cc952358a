#include "framework/window_registry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

const QEvent::Type kMessageEventType = static_cast<QEvent::Type>(QEvent::registerEventType());

// A message in the Qt queue. A send carries a reply that is answered when
// the handler returns, or with failure if the event is dropped unhandled.
class MessageEvent : public QEvent {
public:
    MessageEvent(Message message, std::shared_ptr<std::promise<bool>> reply)
        : QEvent(kMessageEventType), m_message(std::move(message)), m_reply(std::move(reply))
    {
        m_published.store(true, std::memory_order_release);
    }
    // A message dropped unhandled is destroyed here, on the receiving side.
    ~MessageEvent() override
    {
        Receive();
        Answer(false);
    }

    Message Take()
    {
        Receive();
        return std::move(m_message);
    }

    void Answer(bool handled)
    {
        if (m_reply) {
            m_reply->set_value(handled);
            m_reply.reset();
        }
    }

private:
    // Makes everything the sender wrote before posting visible here. Qt's
    // queue already orders the two threads, but out of sight of the race
    // detector; this release and acquire pair states it where it can see it.
    void Receive() const { static_cast<void>(m_published.load(std::memory_order_acquire)); }

    Message m_message;
    std::atomic<bool> m_published{false};
    std::shared_ptr<std::promise<bool>> m_reply;
};

// Handles and the endpoints they name. The lock is held while an event is
// queued, so an endpoint cannot be destroyed between lookup and post.
struct Registry {
    std::mutex mutex;
    std::unordered_map<HWND, WindowEndpoint*> windows;
    HWND nextHandle = 1;
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

bool Queue(HWND window, Message message, std::shared_ptr<std::promise<bool>> reply)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    const auto it = registry.windows.find(window);
    if (it == registry.windows.end())
        return false;
    QCoreApplication::postEvent(it->second,
                                std::make_unique<MessageEvent>(std::move(message), std::move(reply)).release());
    return true;
}

}  // namespace

WindowEndpoint::WindowEndpoint(MessageReceiver& receiver) : m_receiver(receiver)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    m_handle = registry.nextHandle++;
    registry.windows.emplace(m_handle, this);
}

WindowEndpoint::~WindowEndpoint()
{
    Close();
}

void WindowEndpoint::Close()
{
    if (!m_open)
        return;
    m_open = false;
    {
        Registry& registry = TheRegistry();
        std::lock_guard lock(registry.mutex);
        registry.windows.erase(m_handle);
    }
    QCoreApplication::removePostedEvents(this, kMessageEventType);
}

bool WindowEndpoint::event(QEvent* event)
{
    if (event->type() != kMessageEventType)
        return QObject::event(event);
    auto* messageEvent = static_cast<MessageEvent*>(event);
    if (m_open) {
        m_receiver.WindowProc(messageEvent->Take());
        messageEvent->Answer(true);
    }
    return true;
}

bool PostMessage(HWND window, Message message)
{
    return Queue(window, std::move(message), nullptr);
}

bool SendMessage(HWND window, Message message)
{
    auto reply = std::make_shared<std::promise<bool>>();
    std::future<bool> handled = reply->get_future();
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread()) {
        // A send on the main thread itself cannot wait for the queue.
        WindowEndpoint* endpoint = nullptr;
        {
            Registry& registry = TheRegistry();
            std::lock_guard lock(registry.mutex);
            const auto it = registry.windows.find(window);
            if (it == registry.windows.end())
                return false;
            endpoint = it->second;
        }
        MessageEvent event(std::move(message), reply);
        QCoreApplication::sendEvent(endpoint, &event);
        return handled.get();
    }
    if (!Queue(window, std::move(message), std::move(reply)))
        return false;
    return handled.get();
}

bool IsWindow(HWND window)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.windows.contains(window);
}
