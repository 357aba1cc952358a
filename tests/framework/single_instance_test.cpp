#include "framework/single_instance.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(SingleInstance, ALaterStartInTheSameDirectoryAsksTheFirstToShowItsWindow)
{
    const TempDir dir;
    const TempDir otherDir;
    int firstAsked = 0;
    int otherAsked = 0;
    const SingleInstance first(dir.path(), [&] { ++firstAsked; });
    const SingleInstance elsewhere(otherDir.path(), [&] { ++otherAsked; });
    ASSERT_TRUE(first.IsFirst());
    EXPECT_TRUE(elsewhere.IsFirst());
    EXPECT_TRUE(dir.Exists("tw.lock"));
    // However long the first has run, its lock holds while it lives.
    QFile lockFile(QString::fromStdString(dir.File("tw.lock")));
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
    lockFile.close();

    const SingleInstance second(dir.path(), [] { ADD_FAILURE() << "a later start serves requests"; });
    ASSERT_FALSE(second.IsFirst());
    EXPECT_TRUE(second.AskFirstToShow());
    EXPECT_TRUE(ProcessEventsUntil([&] { return firstAsked == 1; }));
    EXPECT_EQ(otherAsked, 0);
}

TEST(SingleInstance, TheFirstIsReachableOnlyByItsOwnUser)
{
    const TempDir dir;
    const SingleInstance first(dir.path(), [] {});
    ASSERT_TRUE(first.IsFirst());
    const QFileInfo socket(SingleInstance::ServerName(dir.path()));
    ASSERT_TRUE(socket.exists());
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
}

TEST(SingleInstance, TheLockOfAProcessThatDiedIsTakenOver)
{
    const TempDir dir;
    // A process that takes the lock and dies without letting it go.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        QLockFile lock(QString::fromStdString(dir.File("tw.lock")));
        lock.setStaleLockTime(0);
        ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(dir.Exists("tw.lock"));

    int asked = 0;
    const SingleInstance next(dir.path(), [&] { ++asked; });
    EXPECT_TRUE(next.IsFirst());
    const SingleInstance after(dir.path(), [] {});
    EXPECT_FALSE(after.IsFirst());
    EXPECT_TRUE(after.AskFirstToShow());
    EXPECT_TRUE(ProcessEventsUntil([&] { return asked == 1; }));
}

}  // namespace
