#include "framework/win_thread.h"

#include <new>

namespace {

// Out of memory in a step costs what that step had left to do, not the
// thread: a start step that runs out goes on into the loop, a handler's
// message is dropped (its payload with it), an idle step ends, and the end
// step still runs.
template <class Result, class Step>
Result WithinMemory(Step step, Result outOfMemory)
{
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return outOfMemory;
    }
}

}  // namespace

void CWinThread::Begin()
{
    m_thread = std::thread([this] { Run(); });
}

bool CWinThread::PostThreadMessage(Message message)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_queueOpen)
            return false;
        m_queue.push_back(std::move(message));
    }
    m_changed.notify_all();
    return true;
}

void CWinThread::RequestQuit()
{
    {
        std::lock_guard lock(m_mutex);
        m_quitRequested = true;
        if (m_queueOpen)
            m_queue.emplace_back(WM_QUIT);
    }
    m_changed.notify_all();
}

void CWinThread::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool CWinThread::Pause(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_mutex);
    return !m_changed.wait_for(lock, duration, [this] { return m_quitRequested.load(); });
}

bool CWinThread::PauseUntilMessage(std::chrono::milliseconds duration)
{
    std::unique_lock lock(m_mutex);
    return !m_changed.wait_for(lock, duration, [this] { return m_quitRequested.load() || !m_queue.empty(); });
}

bool CWinThread::QueueEmpty() const
{
    std::lock_guard lock(m_mutex);
    return m_queue.empty();
}

Message CWinThread::TakeNextMessage()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_queue.empty(); });
    Message message = std::move(m_queue.front());
    m_queue.pop_front();
    return message;
}

void CWinThread::Run()
{
    if (WithinMemory([this] { return InitInstance(); }, true)) {
        bool idle = true;
        for (;;) {
            while (idle && QueueEmpty()) {
                if (!WithinMemory([this] { return OnIdle(); }, false))
                    idle = false;
            }
            Message message = TakeNextMessage();
            if (message.id == WM_QUIT)
                break;
            WithinMemory(
                [&] {
                    DispatchMessage(std::move(message));
                    return true;
                },
                true);
            if (QueueEmpty())
                idle = true;
        }
    }
    m_exitCode = WithinMemory([this] { return ExitInstance(); }, 1);

    // Whatever was posted behind the quit request is never handled; its
    // payloads go here, on the worker's own thread.
    std::deque<Message> unhandled;
    {
        std::lock_guard lock(m_mutex);
        m_queueOpen = false;
        unhandled.swap(m_queue);
    }
}
