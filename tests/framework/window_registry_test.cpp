#include "framework/main_window_ref.h"
#include "framework/thread_handle.h"
#include "framework/win_thread.h"
#include "framework/window_registry.h"
#include "support/counted_payload.h"
#include "support/qt_app.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

constexpr unsigned kValue = WM_APP + 200;

class RecordingWindow : public MessageReceiver {
public:
    void WindowProc(Message message) override
    {
        // Once false it stays false: one call on another thread is enough, and later calls on the
        // main thread cannot hide it.
        onMainThread = onMainThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        // When Take yields nothing, -1 is recorded, so a lost payload shows up as a wrong value in
        // the list.
        auto payload = message.Take<CountedPayload>();
        values.push_back(payload ? payload->value : -1);
        ++handled;
    }

    std::vector<int> values;
    // Atomic because a sending thread reads it in one test; values is a plain vector and is read
    // only by the test body.
    std::atomic<int> handled{0};
    bool onMainThread = true;
};

class WindowMessagesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The test body's endpoints are already destroyed here. Events still in the queue may own
        // payloads, so they are processed before the count.
        QCoreApplication::processEvents();
        EXPECT_EQ(CountedPayload::Live(), 0) << "a payload leaked";
    }
};

TEST_F(WindowMessagesTest, PostsFromAWorkerArriveOnTheMainThreadInOrder)
{
    RecordingWindow window;
    WindowEndpoint endpoint(window);
    std::thread worker([handle = endpoint.Handle()] {
        for (int i = 0; i < 20; ++i)
            PostMessage(handle, CountedMessage(kValue, i));
    });
    // Joining before any event is pumped means that a post must not wait for the main thread;
    // otherwise this would never return.
    worker.join();

    ASSERT_TRUE(ProcessEventsUntil([&] { return window.values.size() == 20; }));
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(window.values[i], i);
    EXPECT_TRUE(window.onMainThread);
}

TEST_F(WindowMessagesTest, AGoneWindowRefusesPostsAndSendsAtOnce)
{
    RecordingWindow window;
    auto endpoint = std::make_unique<WindowEndpoint>(window);
    const HWND handle = endpoint->Handle();
    endpoint.reset();

    EXPECT_FALSE(IsWindow(handle));
    EXPECT_FALSE(PostMessage(handle, CountedMessage(kValue)));
    std::future<bool> sent =
        std::async(std::launch::async, [handle] { return SendMessage(handle, CountedMessage(kValue)); });
    EXPECT_FALSE(sent.get());
}

TEST_F(WindowMessagesTest, MessagesStillQueuedWhenTheWindowClosesAreNeverHandled)
{
    RecordingWindow window;
    WindowEndpoint endpoint(window);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(PostMessage(endpoint.Handle(), CountedMessage(kValue, i)));
    endpoint.Close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.values.empty());
}

TEST_F(WindowMessagesTest, SendReturnsOnlyAfterTheHandlerRan)
{
    RecordingWindow window;
    WindowEndpoint endpoint(window);
    std::future<int> handledWhenSendReturned = std::async(std::launch::async, [&] {
        EXPECT_TRUE(SendMessage(endpoint.Handle(), CountedMessage(kValue, 5)));
        return window.handled.load();
    });
    ASSERT_TRUE(ProcessEventsUntil([&] { return handledWhenSendReturned.wait_for(0ms) == std::future_status::ready; }));
    EXPECT_EQ(handledWhenSendReturned.get(), 1);
}

TEST_F(WindowMessagesTest, ASenderIsReleasedWhenTheWindowClosesBeforeHandling)
{
    RecordingWindow window;
    WindowEndpoint endpoint(window);
    std::future<bool> sent = std::async(
        std::launch::async, [handle = endpoint.Handle()] { return SendMessage(handle, CountedMessage(kValue, 5)); });
    // The send may or may not have been queued yet; either way it fails.
    std::this_thread::sleep_for(20ms);
    endpoint.Close();
    EXPECT_FALSE(sent.get());
    EXPECT_TRUE(window.values.empty());
}

class MainWindowRefTest : public WindowMessagesTest {
protected:
    void SetUp() override { g_pMainWnd.Reset(); }
    void TearDown() override
    {
        // The base teardown must still be called, or the payloads of refused posts would go
        // uncounted.
        g_pMainWnd.Reset();
        WindowMessagesTest::TearDown();
    }
};

TEST_F(MainWindowRefTest, DeliversOnlyWhileSetAndDropsThePayloadOtherwise)
{
    RecordingWindow window;
    WindowEndpoint endpoint(window);

    EXPECT_EQ(g_pMainWnd.State(), MainWindowState::NotYetSet);
    EXPECT_FALSE(g_pMainWnd.Post(CountedMessage(kValue, 1)));

    g_pMainWnd.Set(endpoint.Handle());
    EXPECT_TRUE(g_pMainWnd.Post(CountedMessage(kValue, 2)));
    // The 2 is delivered before the close, so a final list of just 2 shows that 1 and 3 were
    // dropped.
    ASSERT_TRUE(ProcessEventsUntil([&] { return window.values.size() == 1; }));

    g_pMainWnd.Close();
    EXPECT_EQ(g_pMainWnd.State(), MainWindowState::Closed);
    EXPECT_FALSE(g_pMainWnd.Post(CountedMessage(kValue, 3)));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.values, std::vector<int>{2});
}

// A worker whose start step is the wait for the main window.
class WindowWaiter : public CWinThread {
public:
    std::promise<bool> waited;

protected:
    bool InitInstance() override
    {
        const bool result = WaitForMainWindow(*this);
        // Set before returning, so the test learns the result of the wait whatever the thread does
        // with the return value.
        waited.set_value(result);
        return result;
    }
    void DispatchMessage(Message) override {}
};

TEST_F(MainWindowRefTest, TheWaitForTheWindowEndsWhenItIsSetClosedOrTheWorkerStops)
{
    {
        auto worker = AfxBeginThread<WindowWaiter>();
        auto waited = worker->waited.get_future();
        // Gives the worker time to be waiting already when the handle is set; the expected result
        // is the same if it is not.
        std::this_thread::sleep_for(30ms);
        g_pMainWnd.Set(1);
        EXPECT_TRUE(waited.get());
    }
    // Back to the unset state, or the next worker would find the earlier outcome instead of having
    // to wait.
    g_pMainWnd.Reset();
    {
        auto worker = AfxBeginThread<WindowWaiter>();
        auto waited = worker->waited.get_future();
        g_pMainWnd.Close();
        EXPECT_FALSE(waited.get());
    }
    g_pMainWnd.Reset();
    {
        // The window never comes up: shutdown still ends the worker.
        auto worker = AfxBeginThread<WindowWaiter>();
        auto waited = worker->waited.get_future();
        worker.Stop();
        EXPECT_FALSE(waited.get());
    }
}

}  // namespace
