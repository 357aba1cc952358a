#include "framework/widgets/plain_message_box.h"
#include "framework/widgets/win_app.h"
#include "model/lock_question.h"
#include "model/open_failure.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <string>

namespace {

// What a box showed while it was up: its text as the label holds it, the
// label's format, its size on screen and in a screenshot.
struct ShownBox {
    bool seen = false;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QSize size;
    QSize screenshot;
    qint64 millisecondsToShow = -1;
};

// Runs `show`, which shows a box modally, and looks at the box once it is up.
ShownBox LookAtBox(const std::function<void()>& show)
{
    ShownBox shown;
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        shown.seen = true;
        shown.millisecondsToShow = clock.elapsed();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        shown.text = label ? label->text() : QString();
        shown.format = label ? label->textFormat() : Qt::AutoText;
        shown.size = box->size();
        shown.screenshot = box->grab().size();
        box->done(QMessageBox::Cancel);
    });
    show();
    return shown;
}

class MessageBoxTextTest : public ::testing::Test {
protected:
    // An image that, were markup rendered, would make the box as large as it
    // says: the box's size tells whether it loaded.
    std::string PlantedImage()
    {
        const std::string path = dir.File("alert.png");
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(QString::fromStdString(path));
        return path;
    }

    TempDir dir;
};

TEST_F(MessageBoxTextTest, HostileTextShowsAsWrittenInABoxThatFitsTheScreen)
{
    const std::string markup = "<h1 style=\"color:red\">SECURITY ALERT</h1><img src=\"file://" + PlantedImage()
                               + "\" width=30000 height=30000><a href=\"file:///etc/passwd\">Click here</a>";
    const std::string override = "http://n.test/\xe2\x80\xae"
                                 "fdp.exe";
    const std::string huge = "http://n.test/" + std::string(1 << 20, 'a');
    const QRect screen = QApplication::primaryScreen()->availableGeometry();

    const struct {
        const char* input;
        std::string text;
        std::function<void(const std::string&)> show;
    } boxes[] = {
        {"open failure, markup", OpenFailureText("http://n.test/" + markup, "the handler refused it"),
         ShowMessageBoxWindow},
        {"open failure, override", OpenFailureText(override, "the handler refused it"), ShowMessageBoxWindow},
        {"open failure, 1 MB", OpenFailureText(huge, "the handler refused it"), ShowMessageBoxWindow},
        {"lock, markup", TakeOverLockQuestion(markup, "/home/u/tw.lock"), nullptr},
        {"lock, override", TakeOverLockQuestion("other\xe2\x80\xaepc", "/home/u/tw.lock"), nullptr},
        {"lock, 1 MB", TakeOverLockQuestion(huge, "/home/u/tw.lock"), nullptr},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.input);
        const QString expected = QString::fromStdString(box.text);
        const ShownBox shown = LookAtBox([&] {
            if (box.show)
                box.show(box.text);
            else
                RunPlainMessageBox(QMessageBox::Question, QStringLiteral("TidewickReporter"), expected,
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
        });
        ASSERT_TRUE(shown.seen);
        EXPECT_EQ(shown.format, Qt::PlainText);
        EXPECT_EQ(shown.text, expected);
        EXPECT_FALSE(shown.text.contains(QChar(0x202E)));
        EXPECT_LE(shown.text.size(), 600);
        EXPECT_LE(shown.size.width(), screen.width());
        EXPECT_LE(shown.size.height(), screen.height());
        EXPECT_LE(shown.screenshot.width(), screen.width());
        EXPECT_LE(shown.screenshot.height(), screen.height());
        // A bound for a shared machine; the box's own layout takes far less.
        EXPECT_LT(shown.millisecondsToShow, 3000);
    }
}

}  // namespace
