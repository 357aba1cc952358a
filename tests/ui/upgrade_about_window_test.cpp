/*
 * Drives the main window through the harness and checks how it opens the upgrade offer and the
 * about box, and what becomes of it afterwards. Each test registers its dialog callback with
 * WhenShown before it posts the message or clicks the button that opens the dialog, since the
 * callback acts while the dialog is up. The tests play the background worker themselves: requests
 * are read from toBackground, and replies go back through SendFromWorker.
 */
#include "common/messages.h"
#include "dialog_driver.h"
#include "main_window_harness.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

const QString kUpgradeTitle = QStringLiteral("New Version Available");
const QString kAboutTitle = QStringLiteral("About TidewickReporter");
constexpr int kUpgradeStatusLine = 1022;

class UpgradeAboutWindowTest : public ::testing::Test {
protected:
    MainWindowHarness harness;
};

// The offer opens over the main window; Yes hands the dialog's handle to
// the background worker, whose texts and close requests end the dialog and
// then the window, the ordinary way.
TEST_F(UpgradeAboutWindowTest, AnOfferRunsTheUpgradeDialogUntilTheWorkerClosesItAndThenTheWindow)
{
    QString lastStatus;
    const std::size_t ran = harness.Run([&](MainWindowHarness& h) {
        WhenShown(
            kUpgradeTitle,
            [&](QWidget& dialog) {
                EXPECT_EQ(dialog.parentWidget(), &h.Window());
                QTest::mouseClick(&Control<QPushButton>(dialog, 1), Qt::LeftButton);
                ASSERT_EQ(h.toBackground.size(), 1U);
                ASSERT_EQ(h.toBackground[0].id, WM_START_UPGRADE);
                // The handle is read from the request, as the worker would get it, so the sends
                // below show that the value handed over reaches this dialog.
                const HWND upgrade = h.toBackground[0].wParam;
                EXPECT_TRUE(IsWindow(upgrade));
                EXPECT_TRUE(SendFromWorker<msg::UpgradeStatus>(
                    upgrade, std::make_unique<StringPayload>("Shutting Down..."), false));
                // Read while the dialog is still open; the comparison waits until Run has
                // returned.
                lastStatus = Control<QLineEdit>(dialog, kUpgradeStatusLine).text();
                EXPECT_TRUE(SendFromWorker<msg::UpgradeDone>(upgrade));
                EXPECT_EQ(ShownWindow(kUpgradeTitle), nullptr);
                // The UpgradeDone above ended only the dialog; this one is addressed to the main
                // window.
                EXPECT_TRUE(Post<msg::UpgradeDone>(g_pMainWnd));
            },
            [](QWidget& dialog) { dialog.close(); });
        h.Post<msg::UpgradeAvailable>();
    });
    EXPECT_EQ(ran, 1U);
    EXPECT_EQ(lastStatus, "Shutting Down...");
    EXPECT_EQ(harness.tray.removes, 1);
}

TEST_F(UpgradeAboutWindowTest, NoEndsTheOfferAndTheWindowRunsOn)
{
    // Counts runs of the second step, whose expectations would go unchecked without notice if it
    // never ran.
    int stepsAfterTheOffer = 0;
    harness.Run({
        [](MainWindowHarness& h) {
            WhenShown(
                kUpgradeTitle,
                [](QWidget& dialog) { QTest::mouseClick(&Control<QPushButton>(dialog, 2), Qt::LeftButton); },
                [](QWidget& dialog) { dialog.close(); });
            h.Post<msg::UpgradeAvailable>();
        },
        [&](MainWindowHarness& h) {
            EXPECT_TRUE(h.Window().isVisible());
            EXPECT_TRUE(h.toBackground.empty());
            ++stepsAfterTheOffer;
        },
    });
    EXPECT_EQ(stepsAfterTheOffer, 1);
}

TEST_F(UpgradeAboutWindowTest, TheAboutButtonOpensTheAboutBoxOverTheWindow)
{
    bool shown = false;
    harness.Run([&](MainWindowHarness& h) {
        WhenShown(
            kAboutTitle,
            [&](QWidget& about) {
                shown = true;
                EXPECT_EQ(about.parentWidget(), &h.Window());
                QTest::mouseClick(&Control<QPushButton>(about, 1), Qt::LeftButton);
            },
            [](QWidget& about) { about.close(); });
        QTest::mouseClick(h.Window().findChild<QPushButton*>("control1013"), Qt::LeftButton);
        // The click returns only after the about box has closed, so these checks see the main
        // window on its own again.
        EXPECT_EQ(ShownWindow(kAboutTitle), nullptr);
        EXPECT_TRUE(h.Window().isVisible());
    });
    EXPECT_TRUE(shown);
}

}  // namespace
