#include "app/globals.h"
#include "app/worker_set.h"
#include "framework/main_window_ref.h"

#include <gtest/gtest.h>

namespace {

class WorkerSetTest : public ::testing::Test {
protected:
    void SetUp() override { g_pMainWnd.Reset(); }
    void TearDown() override { g_pMainWnd.Reset(); }
};

TEST_F(WorkerSetTest, ReferencesLiveFromStartUntilRelease)
{
    WorkerSet workers;
    workers.Start();
    EXPECT_NE(g_pArchiveThread, nullptr);
    EXPECT_NE(g_pForegroundThread, nullptr);
    EXPECT_NE(g_pBackgroundThread, nullptr);

    g_pMainWnd.Set(1);
    g_pMainWnd.Close();
    workers.Stop();
    EXPECT_NE(g_pArchiveThread, nullptr) << "stopped workers are released only afterwards";
    workers.Release();
    EXPECT_EQ(g_pArchiveThread, nullptr);
    EXPECT_EQ(g_pForegroundThread, nullptr);
    EXPECT_EQ(g_pBackgroundThread, nullptr);
}

// The foreground worker waits for the window in its start step; a window
// that never comes up must not hold the shutdown.
TEST_F(WorkerSetTest, ShutdownEndsEveryWorkerWhenTheWindowNeverCameUp)
{
    WorkerSet workers;
    workers.Start();
    g_pMainWnd.Close();
    workers.Stop();
    workers.Release();
    EXPECT_EQ(g_pForegroundThread, nullptr);
}

}  // namespace
