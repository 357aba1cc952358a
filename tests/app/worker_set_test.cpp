#include "app/worker_set.h"
#include "common/globals.h"
#include "framework/main_window_ref.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// The workers are the program's own: the archive worker keeps its file in
// the archive directory, here a temporary one.
class WorkerSetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_pMainWnd.Reset();
        g_fileLocations = PortableLocations(m_programDir.path());
    }
    void TearDown() override
    {
        g_pMainWnd.Reset();
        g_fileLocations = {};
    }

private:
    TempDir m_programDir;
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
