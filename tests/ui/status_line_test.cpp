/*
 * Drives the main window with check results, link lists, network changes and a saved option, then
 * compares its status line with the expected text. Each case runs in a harness of its own and
 * checks the tooltip, the accessible name and the tray's last status, which carry the whole text,
 * and the label, which may show a cut one. The window is then widened until the label must show
 * everything.
 */
#include "common/check_outcome.h"
#include "common/globals.h"
#include "common/messages.h"
#include "dialog_driver.h"
#include "dialog_templates.h"
#include "framework/clock.h"
#include "framework/file_locations.h"
#include "main_window_test.h"
#include "print_qstring.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace {

// The options dialog's Save writes the settings file: into a directory of
// the test's own.
class StatusLineTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // The base sets up first and is torn down last, so the file locations change only while
        // its set-up stands.
        MainWindowTest::SetUp();
        g_fileLocations = PortableLocations(dir.path());
    }
    void TearDown() override
    {
        g_fileLocations = {};
        MainWindowTest::TearDown();
    }

    TempDir dir;
};

QString ShortTime(std::int64_t secondsSince1970)
{
    // Uses the default locale's short format, so the expected texts follow the machine's settings.
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(secondsSince1970).time(), QLocale::ShortFormat);
}

std::unique_ptr<CheckOutcome> Ended(CheckState state, std::int64_t time, std::string reason = {})
{
    auto outcome = std::make_unique<CheckOutcome>();
    outcome->state = state;
    outcome->time = time;
    outcome->reason = std::move(reason);
    outcome->host = "news.test";
    return outcome;
}

// "Check for new headlines every" set to `minutes` in the options dialog,
// opened from the window's Options button, and saved.
void SetIntervalInOptions(MainWindowHarness& h, const QString& minutes)
{
    // Registered before the click, because the dialog opened by the click has to be filled in and
    // saved while it is up.
    WhenShown(
        QStringLiteral("TidewickReporter Options"),
        [&minutes](QWidget& options) {
            Control<QLineEdit>(options, IDC_REFRESH_TIME).setText(minutes);
            Control<QPushButton>(options, IDOK).click();
        },
        [](QWidget& options) { options.close(); });
    QTest::mouseClick(h.Window().findChild<QPushButton*>(QStringLiteral("control%1").arg(IDC_BTN_OPTIONS)),
                      Qt::LeftButton);
}

const QLabel& StatusText(const MainWindowHarness& h)
{
    return *h.Window().findChild<QLabel*>(QStringLiteral("statusText"));
}

TEST_F(StatusLineTest, SaysWhatIsTrueNowCutToItsWidthAndWholeInItsTooltipAndTheTraysTip)
{
    // Read once and used for both the posted results and the expected texts, so a minute turning
    // over during the test cannot make them differ.
    const std::int64_t now = SystemTime();
    const std::string longReason(300, 'r');
    const struct {
        const char* name;
        MainWindowHarness::Step act;
        QString text;
        bool longerThanTheLine;
    } cases[] = {
        {"the interval changed in the options",
         [now](MainWindowHarness& h) {
             h.Post<msg::CheckStatus>(Ended(CheckState::Succeeded, now));
             // Five minutes are 300 seconds, so the next check moves to now + 300 without a new
             // check result; the other cases keep the default ten minutes, now + 600.
             SetIntervalInOptions(h, QStringLiteral("5"));
         },
         QStringLiteral("Checked %1 \u00b7 0 headlines \u00b7 next check %2").arg(ShortTime(now), ShortTime(now + 300)),
         false},
        {"a shown link a filter removed",
         [now](MainWindowHarness& h) {
             h.Post<msg::CheckStatus>(Ended(CheckState::Succeeded, now));
             h.Post<msg::ShowCurrent>(Links({NewLink("http://n.test/a", "Alpha"), NewLink("http://n.test/b", "Bravo"),
                                             NewLink("http://n.test/c", "Charlie")}));
             // Three links were shown and one of them is archived, which leaves the 2 headlines
             // expected below.
             h.Post<msg::LinksArchived>(Links({NewLink("http://n.test/b", "Bravo")}));
         },
         QStringLiteral("Checked %1 \u00b7 2 headlines \u00b7 next check %2").arg(ShortTime(now), ShortTime(now + 600)),
         false},
        {"a reason longer than the line",
         [&](MainWindowHarness& h) { h.Post<msg::CheckStatus>(Ended(CheckState::Failed, now, longReason)); },
         QStringLiteral("Cannot reach news.test: %1 (since %2) \u00b7 next try %3")
             .arg(QString::fromStdString(longReason), ShortTime(now), ShortTime(now + 600)),
         true},
        {"offline and failing",
         [now](MainWindowHarness& h) {
             // Both conditions hold at once, and the offline text must win: neither the host nor
             // the reason appears.
             h.Post<msg::NetworkChanged>(NetworkReach::Unreachable);
             h.Post<msg::CheckStatus>(Ended(CheckState::Failed, now, "connection refused"));
         },
         QStringLiteral("Offline: waiting for the network (since %1)").arg(ShortTime(now)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case saves an interval of 5 minutes into the shared AppOptions; without this
        // reset the later cases would expect the wrong next check.
        AppOptions.SetDefaults();
        MainWindowHarness h;
        h.Run([&](MainWindowHarness& h) {
            c.act(h);
            const QLabel& status = StatusText(h);
            EXPECT_EQ(status.toolTip(), c.text);
            EXPECT_EQ(status.accessibleName(), c.text) << "a screen reader hears the whole line";
            ASSERT_FALSE(h.tray.statuses.empty());
            EXPECT_EQ(QString::fromStdString(h.tray.statuses.back()), c.text);
            // What shows fits, and is the line or its start cut with "…".
            const QString shown = status.text();
            // Measured in the label's own font against the room inside its margins.
            EXPECT_LE(status.fontMetrics().horizontalAdvance(shown), status.contentsRect().width());
            if (shown != c.text) {
                EXPECT_TRUE(shown.endsWith(QStringLiteral("\u2026"))) << shown.toStdString();
                // Dropping the last character removes the ellipsis, and what remains must be the
                // exact start of the full text.
                EXPECT_TRUE(c.text.startsWith(shown.chopped(1))) << shown.toStdString();
            }
            if (c.longerThanTheLine) {
                // With a reason of 300 letters the text has to be cut, so this case cannot pass
                // without testing the ellipsis.
                EXPECT_NE(shown, c.text) << "the line shows more than fits";
            }
            // Wide enough, it shows whole.
            h.Window().resize(status.fontMetrics().horizontalAdvance(c.text) + 200, h.Window().height());
            h.Settle();
            EXPECT_EQ(status.text(), c.text);
        });
    }
}

}  // namespace
