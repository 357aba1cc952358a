/*
 * Runs the tray icon's tooltip text through a table of unseen counts and status texts, comparing
 * whole strings so that line order and newlines are checked too.
 */
#include "ui/tray_tip.h"

#include <gtest/gtest.h>

namespace {

TEST(TrayToolTip, TheNameThenHowManyAreNewThenTheStatus)
{
    const QString status = QStringLiteral("Checked 10:04 · 25 headlines · next check 10:14");
    const struct {
        int unseen;
        QString status;
        QString tip;
    } cases[] = {
        {0, QString(), QStringLiteral("TidewickReporter")},
        {0, status, QStringLiteral("TidewickReporter\n") + status},
        {1, status, QStringLiteral("TidewickReporter\n1 new headline\n") + status},
        {2, status, QStringLiteral("TidewickReporter\n2 new headlines\n") + status},
        // The tip counts past the badge's 99.
        {150, status, QStringLiteral("TidewickReporter\n150 new headlines\n") + status},
        {1, QString(), QStringLiteral("TidewickReporter\n1 new headline")},
    };
    // c has to be a reference: its address less the array's gives the index shown on failure.
    for (const auto& c : cases)
        EXPECT_EQ(TrayToolTip(c.unseen, c.status).toStdString(), c.tip.toStdString()) << "case " << (&c - cases);
}

}  // namespace
