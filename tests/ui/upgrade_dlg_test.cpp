/*
 * Drives the modal upgrade dialog as a user and a worker thread would, and checks what it shows,
 * what it asks for and how it ends. A test hands WhenShown the steps to take while the dialog is
 * open, then calls DoModal, which returns once the dialog has ended. Requests from the dialog land
 * in toBackground through the callback given to its constructor; status texts go the other way,
 * sent or posted to its window handle. Counted payloads show that texts are freed whether the
 * dialog took them or had already gone.
 */
#include "ui/upgrade_dlg.h"

#include "common/messages.h"
#include "dialog_driver.h"
#include "dialog_templates.h"
#include "framework/widgets/dialog_units.h"
#include "support/counted_payload.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <vector>

namespace {

const QString kTitle = QStringLiteral("New Version Available");

// A status text that counts its live copies, to show who frees it.
class CountedStatus : public StringPayload {
public:
    explicit CountedStatus(std::string text) : StringPayload(std::move(text)) { ++s_live; }
    ~CountedStatus() override { --s_live; }
    // A copy would skip the count's increment but not the destructor's decrement, so copying is
    // ruled out.
    CountedStatus(const CountedStatus&) = delete;
    CountedStatus& operator=(const CountedStatus&) = delete;
    static int Live() { return s_live.load(); }

private:
    // Atomic because a text can be made on one thread and freed on another.
    static inline std::atomic<int> s_live{0};
};

// Sends a status text from a thread of its own, as the background worker does.
bool SendStatus(HWND dialog, std::string text, bool final = false)
{
    return SendFromWorker<msg::UpgradeStatus>(dialog, std::make_unique<CountedStatus>(std::move(text)), final);
}

// The upgrade dialog with its requests to the background worker recorded.
class UpgradeDlgTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so a text still held by the dialog would be
    // counted here.
    void TearDown() override
    {
        EXPECT_EQ(CountedStatus::Live(), 0);
        EXPECT_EQ(CountedPayload::Live(), 0);
    }

    // Runs the dialog; `whileOpen` acts on its window and should end it.
    int Run(std::function<void(QWidget&)> whileOpen)
    {
        // Has to come before DoModal, which blocks until the dialog has ended.
        WhenShown(kTitle, std::move(whileOpen), [this](QWidget&) { Send<msg::UpgradeDone>(dialog.GetSafeHwnd()); });
        return dialog.DoModal();
    }

    // Clicks Yes and checks what the background worker was asked.
    void StartUpgrade(QWidget& window)
    {
        handle = dialog.GetSafeHwnd();
        QTest::mouseClick(&Control<QPushButton>(window, IDOK), Qt::LeftButton);
        // A fatal failure leaves only this helper: it keeps toBackground[0] from being read when
        // the list is empty, but the calling test goes on.
        ASSERT_EQ(toBackground.size(), 1U);
        EXPECT_EQ(toBackground[0].id, WM_START_UPGRADE);
        EXPECT_EQ(toBackground[0].wParam, handle);
        EXPECT_EQ(toBackground[0].lParam, 0);
    }

    // Declared before the dialog, whose callback writes to it, so that it is built first and
    // destroyed last.
    std::vector<Message> toBackground;
    CUpgradeDlg dialog{[this](Message message) { toBackground.push_back(std::move(message)); }};
    HWND handle = 0;
};

QString StatusLine(QWidget& window)
{
    return Control<QLineEdit>(window, IDC_UPGRADE_STATUS).text();
}

bool YesEnabled(QWidget& window)
{
    return Control<QPushButton>(window, IDOK).isEnabled();
}

// IDCANCEL is one button throughout: it reads No until Yes is clicked and Cancel after that, so it
// is looked up by id and not by text.
bool NoEnabled(QWidget& window)
{
    return Control<QPushButton>(window, IDCANCEL).isEnabled();
}

TEST_F(UpgradeDlgTest, OffersWithTheTemplateTextsAndAnEmptyReadOnlyCentredStatusLine)
{
    Run([](QWidget& window) {
        // Turns template units into pixels for the window's own font, so the expected sizes hold
        // whatever font the platform picks.
        const DialogUnits units(window.font());
        EXPECT_EQ(window.size(), QSize(units.X(168), units.Y(63)));
        auto& yes = Control<QPushButton>(window, IDOK);
        auto& no = Control<QPushButton>(window, IDCANCEL);
        EXPECT_EQ(yes.text(), "Yes");
        EXPECT_TRUE(yes.isDefault());
        EXPECT_EQ(yes.geometry(), units.Rect(33, 33, 50, 14));
        EXPECT_EQ(no.text(), "No");
        EXPECT_FALSE(no.isDefault());
        EXPECT_EQ(no.geometry(), units.Rect(91, 33, 50, 14));
        QStringList texts;
        for (const QLabel* label : window.findChildren<QLabel*>())
            texts << label->text();
        EXPECT_EQ(texts, QStringList({"A TidewickReporter upgrade is available!", "Would you like to upgrade now?"}));
        auto& status = Control<QLineEdit>(window, IDC_UPGRADE_STATUS);
        EXPECT_EQ(status.text(), "");
        EXPECT_TRUE(status.isReadOnly());
        // The mask drops the vertical bits, such as the AlignVCenter a line edit has by default.
        EXPECT_EQ(status.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        EXPECT_EQ(status.geometry(), units.Rect(7, 50, 154, 12));
        EXPECT_TRUE(yes.hasFocus());
        EXPECT_EQ(yes.nextInFocusChain(), &no);
        QTest::keyClick(&window, Qt::Key_Escape);
    });
}

TEST_F(UpgradeDlgTest, BeforeYesNoEscapeAndTheCloseBoxCloseWithoutAskingTheWorker)
{
    const std::vector<std::pair<const char*, std::function<void(QWidget&)>>> closers = {
        {"No", [](QWidget& window) { QTest::mouseClick(&Control<QPushButton>(window, IDCANCEL), Qt::LeftButton); }},
        {"Escape", [](QWidget& window) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"close box", [](QWidget& window) { window.close(); }},
    };
    for (const auto& [name, close] : closers) {
        // Each way of closing gets a fresh dialog, but all of them record into the fixture's list.
        // It is not cleared between rounds, as it has to stay empty throughout.
        CUpgradeDlg offer([this](Message message) { toBackground.push_back(std::move(message)); });
        WhenShown(kTitle, close, [](QWidget& window) { window.close(); });
        EXPECT_EQ(offer.DoModal(), IDCANCEL) << name;
        EXPECT_TRUE(toBackground.empty()) << name;
        EXPECT_EQ(ShownWindow(kTitle), nullptr) << name;
    }
}

// After Yes the other button is Cancel: it, Escape, the close box and the
// close message end the dialog at once, which is what tells the worker to
// stop; Yes is never asked again.
TEST_F(UpgradeDlgTest, YesAsksTheWorkerOnceAndThenCancelEscapeAndTheCloseBoxEndTheDialog)
{
    const std::vector<std::pair<const char*, std::function<void(QWidget&, HWND)>>> closers = {
        {"Cancel",
         [](QWidget& window, HWND) { QTest::mouseClick(&Control<QPushButton>(window, IDCANCEL), Qt::LeftButton); }},
        {"Enter on the focused Cancel",
         [](QWidget&, HWND) { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }},
        {"Escape", [](QWidget& window, HWND) { QTest::keyClick(&window, Qt::Key_Escape); }},
        {"close box", [](QWidget& window, HWND) { window.close(); }},
        {"close message", [](QWidget&, HWND dialog) { PostMessage(dialog, Message(WM_CLOSE)); }},
    };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        // Each round expects exactly one request; without this the second round would count two.
        toBackground.clear();
        CUpgradeDlg offer([this](Message message) { toBackground.push_back(std::move(message)); });
        WhenShown(
            kTitle,
            [&](QWidget& window) {
                const HWND dialog = offer.GetSafeHwnd();
                QTest::mouseClick(&Control<QPushButton>(window, IDOK), Qt::LeftButton);
                // The first click has disabled Yes, so this one must add no second request: the
                // size below stays 1.
                QTest::mouseClick(&Control<QPushButton>(window, IDOK), Qt::LeftButton);
                ASSERT_EQ(toBackground.size(), 1U);
                EXPECT_EQ(toBackground[0].id, WM_START_UPGRADE);
                EXPECT_EQ(toBackground[0].wParam, dialog);
                EXPECT_FALSE(YesEnabled(window));
                auto& cancel = Control<QPushButton>(window, IDCANCEL);
                EXPECT_EQ(cancel.text(), "Cancel");
                EXPECT_TRUE(cancel.isEnabled());
                EXPECT_TRUE(cancel.hasFocus());
                EXPECT_TRUE(SendFromWorker<msg::UpgradeStatus>(dialog, std::make_unique<StringPayload>("Connecting..."),
                                                               false));
                close(window, dialog);
                // The close message is only posted, so events have to run before the dialog
                // handles it; the other ways of closing go through the same wait.
                EXPECT_TRUE(ProcessEventsUntil([&] { return !IsWindow(dialog); }, std::chrono::seconds(5)));
            },
            [](QWidget& window) { window.close(); });
        EXPECT_EQ(offer.DoModal(), IDCANCEL);
        EXPECT_EQ(ShownWindow(kTitle), nullptr);
        // Still 1 after the dialog has ended: closing it sends the worker no request of its own.
        EXPECT_EQ(toBackground.size(), 1U);
    }
}

TEST_F(UpgradeDlgTest, StatusTextsReplaceEachOtherAndAFinalOneGivesCancelTheFocus)
{
    Run([this](QWidget& window) {
        StartUpgrade(window);
        EXPECT_TRUE(SendStatus(handle, "Connecting..."));
        EXPECT_EQ(StatusLine(window), "Connecting...");
        // Takes the focus off Cancel, which got it when Yes was clicked. Otherwise the checks
        // below could not tell that a progress text leaves the focus alone and a final one moves
        // it.
        window.setFocus();
        EXPECT_TRUE(
            Post<msg::UpgradeStatus>(handle, std::make_unique<CountedStatus>("Downloading Upgrade 1 KB"), false));
        // A posted text is only queued, so events must run before it shows; the sent ones can be
        // checked as soon as the call returns.
        EXPECT_TRUE(ProcessEventsUntil([&] { return StatusLine(window) == "Downloading Upgrade 1 KB"; }));
        EXPECT_FALSE(YesEnabled(window));
        EXPECT_FALSE(Control<QPushButton>(window, IDCANCEL).hasFocus());

        EXPECT_TRUE(SendStatus(handle, "The Upgrade Failed.", true));
        EXPECT_EQ(StatusLine(window), "The Upgrade Failed.");
        EXPECT_FALSE(YesEnabled(window));
        EXPECT_TRUE(NoEnabled(window));
        EXPECT_TRUE(Control<QPushButton>(window, IDCANCEL).hasFocus());
        EXPECT_EQ(CountedStatus::Live(), 0);

        // Failed, the dialog closes again; Enter on the focused No is No.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(ShownWindow(kTitle), nullptr);
    });
    EXPECT_EQ(toBackground.size(), 1U);
}

TEST_F(UpgradeDlgTest, EscapeClosesAfterAFailure)
{
    Run([this](QWidget& window) {
        StartUpgrade(window);
        EXPECT_TRUE(SendStatus(handle, "Download Failed : 404", true));
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_EQ(ShownWindow(kTitle), nullptr);
    });
}

TEST_F(UpgradeDlgTest, TextsSentAfterTheDialogHasGoneAreFreedAndTheSenderGoesOnAtOnce)
{
    Run([this](QWidget& window) {
        // Kept while the window is open, as the sends after Run need the handle of a dialog that
        // has gone.
        handle = dialog.GetSafeHwnd();
        // Progress still queued when the dialog goes is dropped with it.
        EXPECT_TRUE(
            Post<msg::UpgradeStatus>(handle, std::make_unique<CountedStatus>("Downloading Upgrade 1 KB"), false));
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    // Checked before more texts are made, so that a leak of the queued one is not mistaken for a
    // leak of those refused below.
    EXPECT_EQ(CountedStatus::Live(), 0);
    EXPECT_FALSE(Post<msg::UpgradeStatus>(handle, std::make_unique<CountedStatus>("Downloading Upgrade 2 KB"), false));
    // Times both worker sends together: a sender left waiting for an answer from the closed dialog
    // would overrun the limit.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SendStatus(handle, "Connecting..."));
    EXPECT_FALSE(SendFromWorker<msg::UpgradeDone>(handle));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    EXPECT_EQ(CountedStatus::Live(), 0);
}

}  // namespace
