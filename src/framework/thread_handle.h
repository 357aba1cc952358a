#pragma once

#include <memory>
#include <utility>

// Owns a started worker. Stopping (or destroying the handle) queues a quit
// request behind the worker's pending messages and waits for its end step.
template <class T>
class ThreadHandle {
public:
    ThreadHandle() = default;
    explicit ThreadHandle(std::unique_ptr<T> worker) : m_worker(std::move(worker)) {}
    ThreadHandle(ThreadHandle&&) noexcept = default;
    ThreadHandle& operator=(ThreadHandle&& other) noexcept
    {
        Release();
        m_worker = std::move(other.m_worker);
        return *this;
    }
    ~ThreadHandle() { Release(); }

    void Stop()
    {
        if (m_worker) {
            m_worker->RequestQuit();
            m_worker->Wait();
        }
    }

    // Stops the worker if it still runs, then destroys it.
    void Release()
    {
        Stop();
        m_worker.reset();
    }

    T* get() const { return m_worker.get(); }
    T* operator->() const { return m_worker.get(); }
    explicit operator bool() const { return m_worker != nullptr; }

private:
    std::unique_ptr<T> m_worker;
};

// Creates a worker and starts its thread. The queue exists before the
// thread runs, so messages posted right after this returns wait for the
// loop; none are lost.
template <class T, class... Args>
ThreadHandle<T> AfxBeginThread(Args&&... args)
{
    auto worker = std::make_unique<T>(std::forward<Args>(args)...);
    worker->Begin();
    return ThreadHandle<T>(std::move(worker));
}
