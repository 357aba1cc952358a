#pragma once

#include "framework/message.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// A worker thread with a message queue, a start step, an idle step and an
// end step. The loop calls the idle step while the queue is empty (with a
// counter that restarts after each batch of messages), then hands every
// waiting message to DispatchMessage, so a handler never runs during the
// idle step. A quit request is queued behind the pending messages; it also
// cuts short any Pause in progress so that shutdown is prompt; other
// messages cut short only a PauseUntilMessage. Out of memory
// in a step ends that step only: the thread goes on to its loop, its next
// message and its end step.
class CWinThread {
public:
    CWinThread() = default;
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;
    // The thread must have ended (Wait) before its object goes.
    virtual ~CWinThread() = default;

    // Starts the thread; called once, by AfxBeginThread.
    void Begin();

    // Appends a message to the queue; false (and the payload destroyed) once
    // the loop has ended.
    bool PostThreadMessage(Message message);

    // Queues the quit request behind everything posted so far.
    void RequestQuit();

    // Waits until the thread has finished its end step.
    void Wait();

    // What the end step returned (1 when it ran out of memory); read once
    // Wait has returned.
    int ExitCode() const { return m_exitCode; }

    // Sleeps for `duration` unless a quit request comes first; false when it
    // was cut short. Called on the worker's own thread.
    bool Pause(std::chrono::milliseconds duration);

    // Whether shutdown has asked this thread to quit; long operations on the
    // thread poll it to end early.
    bool QuitRequested() const { return m_quitRequested; }

protected:
    // Like Pause, but a message waiting in the queue also ends it, at once
    // if one is already there: for a worker whose requests must not wait out
    // its idle step's pause. False when it was cut short.
    bool PauseUntilMessage(std::chrono::milliseconds duration);

    virtual bool InitInstance() { return true; }
    // Returns whether to be called again before the next message arrives.
    virtual bool OnIdle() { return false; }
    // Returns the thread's exit code: 0 when it ended well.
    virtual int ExitInstance() { return 0; }
    // Called for every message but the quit request.
    virtual void DispatchMessage(Message message) = 0;

private:
    void Run();
    bool QueueEmpty() const;
    Message TakeNextMessage();

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Message> m_queue;
    bool m_queueOpen = true;
    std::atomic<bool> m_quitRequested{false};
    int m_exitCode = 0;  // the worker's own until it has ended
    std::thread m_thread;
};
