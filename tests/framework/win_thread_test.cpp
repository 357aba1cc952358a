#include "framework/message_map.h"
#include "framework/thread_handle.h"
#include "framework/win_thread.h"
#include "support/counted_payload.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr unsigned kRecorded = WM_APP + 100;
// Has no handler in the worker's map.
constexpr unsigned kUnknown = WM_APP + 101;
using Recorded = MessageOf<kRecorded, CountedPayload, Delivery::Posted>;

// A worker that logs its steps. Its log is read only after Wait(), when the
// thread has ended.
class RecordingThread : public CWinThread {
public:
    // The defaults start successfully, decline idle work and do nothing on a message, so a test
    // names just the steps it changes.
    struct Steps {
        std::function<bool(RecordingThread&)> init = [](RecordingThread&) { return true; };
        std::function<bool(RecordingThread&)> idle = [](RecordingThread&) { return false; };
        std::function<void(RecordingThread&, int)> onRecorded = [](RecordingThread&, int) {};
    };

    explicit RecordingThread(Steps steps) : m_steps(std::move(steps))
    {
        m_messages.On<Recorded>(&RecordingThread::OnRecorded);
    }

    using CWinThread::PauseUntilMessage;

    std::vector<std::string> log;
    std::vector<int> handled;
    // Taken inside the end step, so it tells whether the messages came before that step and not
    // merely before the thread's end.
    std::size_t handledAtExit = 0;

protected:
    bool InitInstance() override { return m_steps.init(*this); }
    bool OnIdle() override
    {
        log.push_back("idle");
        return m_steps.idle(*this);
    }
    int ExitInstance() override
    {
        log.push_back("exit");
        handledAtExit = handled.size();
        return 0;
    }
    void DispatchMessage(Message message) override { m_messages.Dispatch(*this, message); }

private:
    // The handler owns the payload, so it is destroyed on return and also when the step throws.
    void OnRecorded(std::unique_ptr<CountedPayload> payload)
    {
        const int value = payload->value;
        log.push_back("message " + std::to_string(value));
        handled.push_back(value);
        // Called last, after the value is recorded, so a message whose step throws still appears
        // in handled.
        m_steps.onRecorded(*this, value);
    }

    Steps m_steps;
    MessageMap<RecordingThread> m_messages;
};

// Holds a worker in its start step until Open().
struct Gate {
    std::promise<void> promise;
    // Initialised from the promise, which must therefore be declared before it. A shared future
    // can be copied into the start step.
    std::shared_future<void> future = promise.get_future().share();
    void Open() { promise.set_value(); }
    std::function<bool(RecordingThread&)> Init()
    {
        // The lambda takes its own copy of the future and does not refer to the Gate.
        return [f = future](RecordingThread&) {
            f.wait();
            return true;
        };
    }
};

class WinThreadTest : public ::testing::Test {
protected:
    // Runs after the test body's locals, workers included, are gone, so a payload counted now was
    // not released by any of them.
    void TearDown() override { EXPECT_EQ(CountedPayload::Live(), 0) << "a payload leaked"; }
};

TEST_F(WinThreadTest, MessagesPostedBeforeTheLoopWaitAndKeepTheirOrder)
{
    Gate gate;
    // The start step waits at the gate, so all 50 posts are made before the loop can take the
    // first.
    auto worker = AfxBeginThread<RecordingThread>(RecordingThread::Steps{.init = gate.Init()});
    for (int i = 0; i < 50; ++i)
        ASSERT_TRUE(worker->PostThreadMessage(CountedMessage(kRecorded, i)));
    gate.Open();
    worker.Stop();

    std::vector<int> expected(50);
    for (int i = 0; i < 50; ++i)
        expected[i] = i;
    EXPECT_EQ(worker->handled, expected);
}

TEST_F(WinThreadTest, IdleStepRepeatsUntilItDeclinesAndAgainAfterEachBatch)
{
    std::promise<void> firstIdleDone;
    std::promise<void> secondIdleDone;
    int rounds = 0;
    int calls = 0;
    auto worker = AfxBeginThread<RecordingThread>(RecordingThread::Steps{.idle = [&](RecordingThread&) {
        if (++calls % 3 != 0)
            return true;
        (rounds++ == 0 ? firstIdleDone : secondIdleDone).set_value();
        return false;
    }});
    firstIdleDone.get_future().wait();
    worker->PostThreadMessage(CountedMessage(kRecorded, 7));
    secondIdleDone.get_future().wait();
    worker.Stop();

    const std::vector<std::string> expected = {"idle", "idle", "idle", "message 7", "idle", "idle", "idle", "exit"};
    EXPECT_EQ(worker->log, expected);
}

TEST_F(WinThreadTest, HandlersNeverRunDuringTheIdleStep)
{
    std::atomic<bool> inIdle{false};
    std::atomic<int> overlaps{0};
    auto worker = AfxBeginThread<RecordingThread>(
        RecordingThread::Steps{.idle =
                                   [&](RecordingThread& self) {
                                       inIdle = true;
                                       self.Pause(1ms);
                                       inIdle = false;
                                       return true;
                                   },
                               .onRecorded = [&](RecordingThread&, int) { overlaps += inIdle ? 1 : 0; }});

    std::thread producer([&] {
        for (int i = 0; i < 2000; ++i) {
            worker->PostThreadMessage(CountedMessage(kRecorded, i));
            if (i % 100 == 0)
                std::this_thread::sleep_for(1ms);
        }
    });
    producer.join();
    worker.Stop();

    EXPECT_EQ(worker->handled.size(), 2000u);
    EXPECT_EQ(overlaps, 0);
}

// The closed gate fixes the queue's order: ten messages, the quit request, then number 99. The
// first ten are handled before the end step, and 99 is dropped with its payload.
TEST_F(WinThreadTest, QuitIsHandledBehindPendingMessagesAndLaterPostsAreDropped)
{
    Gate gate;
    auto worker = AfxBeginThread<RecordingThread>(RecordingThread::Steps{.init = gate.Init()});
    for (int i = 0; i < 10; ++i)
        worker->PostThreadMessage(CountedMessage(kRecorded, i));
    worker->RequestQuit();
    worker->PostThreadMessage(CountedMessage(kRecorded, 99));
    gate.Open();
    worker->Wait();

    EXPECT_EQ(worker->handled.size(), 10u);
    EXPECT_EQ(worker->handledAtExit, 10u) << "the end step ran before the pending messages";
    EXPECT_EQ(worker->log.back(), "exit");
}

TEST_F(WinThreadTest, UnknownNumbersAreDroppedWithTheirPayload)
{
    auto worker = AfxBeginThread<RecordingThread>(RecordingThread::Steps{});
    worker->PostThreadMessage(CountedMessage(kUnknown, 1));
    // Handled after the unknown number, which shows that the loop went on.
    worker->PostThreadMessage(CountedMessage(kRecorded, 2));
    worker.Stop();
    EXPECT_EQ(worker->handled, std::vector<int>{2});
}

// The payload of the failed message goes with it (the fixture checks); the
// start step and the idle step failing the same way do not stop the loop.
TEST_F(WinThreadTest, OutOfMemoryInAHandlerDropsThatMessageAndTheWorkerCarriesOn)
{
    auto worker = AfxBeginThread<RecordingThread>(
        RecordingThread::Steps{.init = [](RecordingThread&) -> bool { throw std::bad_alloc(); },
                               .idle = [calls = 0](RecordingThread&) mutable -> bool {
                                   if (calls++ == 0)
                                       throw std::bad_alloc();
                                   return false;
                               },
                               .onRecorded =
                                   [](RecordingThread&, int value) {
                                       if (value == 2)
                                           throw std::bad_alloc();
                                   }});
    for (int value = 1; value <= 3; ++value)
        worker->PostThreadMessage(CountedMessage(kRecorded, value));
    worker.Stop();
    EXPECT_EQ(worker->handled, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(worker->handledAtExit, 3u);
    EXPECT_EQ(worker->log.back(), "exit");
}

TEST_F(WinThreadTest, PostingToAnEndedWorkerFailsAndDestroysThePayload)
{
    auto worker = AfxBeginThread<RecordingThread>(RecordingThread::Steps{});
    worker.Stop();
    // The worker object is still there after Stop, so the call is valid; it returns false and the
    // payload must not outlive it.
    EXPECT_FALSE(worker->PostThreadMessage(CountedMessage(kRecorded, 1)));
    EXPECT_TRUE(worker->handled.empty());
}

TEST_F(WinThreadTest, AFailedStartStepSkipsTheLoopButRunsTheEndStep)
{
    auto worker = AfxBeginThread<RecordingThread>(RecordingThread::Steps{.init = [](RecordingThread& self) {
        self.PostThreadMessage(CountedMessage(kRecorded, 1));
        return false;
    }});
    worker->Wait();
    EXPECT_EQ(worker->log, std::vector<std::string>{"exit"});
    EXPECT_TRUE(worker->handled.empty());
}

TEST_F(WinThreadTest, PauseRunsItsFullTimeDespiteMessagesAndEndsAtAQuitRequest)
{
    std::promise<bool> fullPause;
    std::promise<void> pausing;
    bool paused = false;
    auto worker = AfxBeginThread<RecordingThread>(RecordingThread::Steps{.idle = [&](RecordingThread& self) {
        if (std::exchange(paused, true))
            return false;
        pausing.set_value();
        fullPause.set_value(self.Pause(200ms));
        return false;
    }});
    pausing.get_future().wait();
    worker->PostThreadMessage(CountedMessage(kRecorded, 1));
    EXPECT_TRUE(fullPause.get_future().get()) << "a message cut the pause short";
    worker.Stop();

    std::promise<bool> cutPause;
    std::promise<void> sleeping;
    auto sleeper = AfxBeginThread<RecordingThread>(RecordingThread::Steps{.idle = [&](RecordingThread& self) {
        sleeping.set_value();
        cutPause.set_value(self.Pause(std::chrono::minutes(10)));
        return false;
    }});
    auto result = cutPause.get_future();
    sleeping.get_future().wait();
    sleeper.Stop();
    EXPECT_FALSE(result.get());
}

TEST_F(WinThreadTest, PauseUntilMessageEndsAsAMessageArrivesOrIsAlreadyWaiting)
{
    std::promise<void> pausing;
    std::promise<bool> arriving;
    std::promise<bool> waiting;
    int step = 0;
    auto worker = AfxBeginThread<RecordingThread>(RecordingThread::Steps{.idle = [&](RecordingThread& self) {
        switch (step++) {
        case 0:
            pausing.set_value();
            arriving.set_value(self.PauseUntilMessage(std::chrono::minutes(10)));
            break;
        case 1:
            self.PostThreadMessage(CountedMessage(kRecorded, 2));
            waiting.set_value(self.PauseUntilMessage(std::chrono::minutes(10)));
            break;
        }
        return step < 2;
    }});
    pausing.get_future().wait();
    worker->PostThreadMessage(CountedMessage(kRecorded, 1));
    EXPECT_FALSE(arriving.get_future().get());
    EXPECT_FALSE(waiting.get_future().get());
    worker.Stop();
    // Each message was handled right after the pause it ended.
    ASSERT_GE(worker->log.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(worker->log.begin(), worker->log.begin() + 4),
              (std::vector<std::string>{"idle", "message 1", "idle", "message 2"}));
}

// The shutdown order's guarantee: a worker stopped after the one that feeds
// it has every batch that was handed over, before its end step runs.
TEST_F(WinThreadTest, AWorkerStoppedAfterItsFeederSeesEveryBatchBeforeItsEndStep)
{
    auto archive = AfxBeginThread<RecordingThread>(RecordingThread::Steps{});
    auto foreground =
        AfxBeginThread<RecordingThread>(RecordingThread::Steps{.onRecorded = [&](RecordingThread&, int count) {
            for (int i = 0; i < count; ++i)
                archive->PostThreadMessage(CountedMessage(kRecorded, i));
        }});
    foreground->PostThreadMessage(CountedMessage(kRecorded, 25));
    foreground.Stop();
    archive.Stop();
    EXPECT_EQ(archive->handledAtExit, 25u);
}

}  // namespace
