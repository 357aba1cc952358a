#include "framework/bus_daemon_question.h"
#include "support/qt_app.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>

#include <chrono>
#include <optional>
#include <signal.h>
#include <string>
#include <vector>

using namespace std::chrono_literals;

namespace {

TEST(SocketOfBusAddressTest, TheFirstUnixSocketOfTheAddress)
{
    const struct {
        const char* address;
        std::optional<BusSocket> socket;
    } cases[] = {
        {"unix:path=/run/dbus/system_bus_socket", BusSocket{"/run/dbus/system_bus_socket", false}},
        {"unix:abstract=/tmp/dbus-XyZ,guid=0123abcd", BusSocket{"/tmp/dbus-XyZ", true}},
        {"unix:guid=0123abcd,path=/run/bus", BusSocket{"/run/bus", false}},
        {"unix:path=/run/a%20b%2cc", BusSocket{"/run/a b,c", false}},
        {"tcp:host=localhost,port=1234;unix:path=/run/bus", BusSocket{"/run/bus", false}},
        {"unix:path=/run/first;unix:path=/run/second", BusSocket{"/run/first", false}},
        {"tcp:host=localhost,port=1234", std::nullopt},
        // Addresses that only a server listens on name no socket to reach.
        {"unix:runtime=yes", std::nullopt},
        {"unix:path=", std::nullopt},
        {"unix:path=/run/broken%2", std::nullopt},
        {"unix:path=/run/broken%zz", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(SocketOfBusAddress(c.address), c.socket);
    }
}

// The answer to a question about `address`, and whether it came within
// `patience` plus some room.
std::optional<BusDaemonQuestion::Answer> AnswerFor(const std::string& address, std::chrono::milliseconds patience)
{
    BusDaemonQuestion question;
    std::optional<BusDaemonQuestion::Answer> answer;
    int answers = 0;
    question.Ask(address, patience, [&](BusDaemonQuestion::Answer given) {
        answer = given;
        ++answers;
    });
    EXPECT_FALSE(answer) << "answered before the event loop ran";
    ProcessEventsUntil([&] { return answers > 0; }, patience + 5s);
    // A late signal of the question's socket gives no second answer.
    ProcessEventsUntil([] { return false; }, 200ms);
    EXPECT_LE(answers, 1);
    return answer;
}

TEST(BusDaemonQuestionTest, ADaemonAnswersAStoppedOneIsSilentAndWithoutOneNothingIsThere)
{
    const TempDir dir;
    const std::string address = "unix:path=" + dir.File("bus");
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                  QStringLiteral("--address=") + QString::fromStdString(address)});
    ASSERT_TRUE(daemon.waitForReadyRead(10'000)) << "dbus-daemon did not start";

    EXPECT_EQ(AnswerFor(address, 5s), BusDaemonQuestion::Answer::Answers);
    // Stopped, it still takes connections, and never answers.
    ::kill(static_cast<pid_t>(daemon.processId()), SIGSTOP);
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(AnswerFor(address, 500ms), BusDaemonQuestion::Answer::Silent);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s);
    ::kill(static_cast<pid_t>(daemon.processId()), SIGCONT);
    EXPECT_EQ(AnswerFor(address, 5s), BusDaemonQuestion::Answer::Answers) << "running again, it answers";
    daemon.kill();
    daemon.waitForFinished();

    EXPECT_EQ(AnswerFor(address, 5s), BusDaemonQuestion::Answer::Absent) << "its socket is left, nobody listens";
    EXPECT_EQ(AnswerFor("unix:path=" + dir.File("none"), 5s), BusDaemonQuestion::Answer::Absent);
    EXPECT_EQ(AnswerFor("tcp:host=localhost,port=1", 5s), BusDaemonQuestion::Answer::Absent);
}

TEST(BusDaemonQuestionTest, AServerThatClosesWithoutAReplyIsNoDaemon)
{
    const TempDir dir;
    QLocalServer server;
    ASSERT_TRUE(server.listen(QString::fromStdString(dir.File("closing"))));
    QObject::connect(&server, &QLocalServer::newConnection, [&server] {
        while (QLocalSocket* socket = server.nextPendingConnection()) {
            socket->abort();
            socket->deleteLater();
        }
    });
    EXPECT_EQ(AnswerFor("unix:path=" + dir.File("closing"), 5s), BusDaemonQuestion::Answer::Absent);
}

TEST(BusDaemonQuestionTest, ANewQuestionDropsTheOpenOne)
{
    const TempDir dir;
    std::vector<BusDaemonQuestion::Answer> answers;
    BusDaemonQuestion question;
    question.Ask("unix:path=" + dir.File("none"), 5s, [&](BusDaemonQuestion::Answer) { ADD_FAILURE() << "dropped"; });
    question.Ask("tcp:host=localhost,port=1", 5s, [&](BusDaemonQuestion::Answer answer) { answers.push_back(answer); });
    ProcessEventsUntil([] { return false; }, 500ms);
    EXPECT_EQ(answers, std::vector<BusDaemonQuestion::Answer>{BusDaemonQuestion::Answer::Absent});
}

}  // namespace
