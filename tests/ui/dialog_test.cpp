/*
 * Runs small modal dialogs built from templates and checks their controls, closing, messages and
 * first focus. DoModal blocks, so each dialog queues a zero timer in OnInitDialog, and the test's
 * own steps run from inside the modal loop. Those steps must end the dialog, or DoModal would not
 * return; what they find is kept in locals or members and mostly checked afterwards. Messages
 * carry counted payloads, and the fixture checks that none outlives its test.
 */
#include "framework/widgets/dialog.h"
#include "framework/widgets/dialog_units.h"
#include "support/counted_payload.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

namespace {

// Lies in the range from WM_APP up that Windows leaves to applications, so it cannot clash with a
// system message such as WM_CLOSE.
constexpr unsigned kValue = WM_APP + 300;

TEST(DialogUnits, ScaleByAQuarterOfTheCharacterWidthAndAnEighthOfItsHeight)
{
    // Fractions are cut off, not rounded. With a character of 6 by 13, x = 7 * 6 / 4 = 10.5 gives
    // 10, and the height 185 * 13 / 8 = 300.625 gives 300.
    const DialogUnits units(6, 13);
    EXPECT_EQ(units.X(4), 6);
    EXPECT_EQ(units.Y(8), 13);
    EXPECT_EQ(units.Rect(7, 18, 206, 185), QRect(10, 29, 309, 300));
}

const DialogTemplate& SmallTemplate()
{
    static const DialogTemplate dialog{
        .caption = "Small",
        .cx = 100,
        .cy = 60,
        .style = dlg::kCaption | dlg::kSystemMenu,
        .controls =
            {
                {10, ControlKind::Static, "Label", 4, 4, 40, 8, 0},
                {11, ControlKind::PushButton, "Later", 50, 40, 40, 14, ctl::kTabStop | ctl::kHidden},
            },
    };
    return dialog;
}

// A dialog that runs `whileRunning` from inside its modal loop and records
// the messages that reach it.
class ProbeDialog : public CDialog {
public:
    explicit ProbeDialog(std::function<void(ProbeDialog&)> whileRunning)
        : CDialog(SmallTemplate()), m_whileRunning(std::move(whileRunning))
    {
    }

    using CDialog::GetDlgItem;
    using CDialog::Window;

    std::vector<int> received;
    int cancels = 0;

    // Public here so that a test's steps can end the dialog. The base call does the ending; the
    // counter shows that each way out passes through here once.
    void OnCancel() override
    {
        ++cancels;
        CDialog::OnCancel();
    }

protected:
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        // The timer fires once the modal loop handles events. Having the window as its context, it
        // is dropped if the window goes first.
        QTimer::singleShot(0, Window(), [this] { m_whileRunning(*this); });
        return true;
    }
    void WindowProc(Message message) override
    {
        // Taking the payload out moves its ownership here, and it is freed at the end of the
        // statement. Other messages must go on to the base, or WM_CLOSE would not end the dialog.
        if (message.id == kValue) {
            received.push_back(message.Take<CountedPayload>()->value);
            return;
        }
        CDialog::WindowProc(std::move(message));
    }

private:
    std::function<void(ProbeDialog&)> m_whileRunning;
};

class DialogTest : public ::testing::Test {
protected:
    // Runs after the test's local dialogs are destroyed, so a payload still alive by then has
    // leaked.
    void TearDown() override { EXPECT_EQ(CountedPayload::Live(), 0); }
};

TEST_F(DialogTest, ControlsComeFromTheTemplateInDialogUnits)
{
    QRect labelGeometry;
    bool buttonHidden = false;
    QString labelText;
    ProbeDialog dialog([&](ProbeDialog& self) {
        // Units come from the dialog's own font, so the expected geometry holds whatever font the
        // machine has.
        const DialogUnits units(self.Window()->font());
        auto* label = self.GetDlgItem<QLabel>(10);
        labelText = label->text();
        labelGeometry = label->geometry();
        EXPECT_EQ(labelGeometry, units.Rect(4, 4, 40, 8));
        buttonHidden = self.GetDlgItem<QPushButton>(11)->isHidden();
        self.OnCancel();
    });
    dialog.DoModal();
    EXPECT_EQ(labelText, "Label");
    EXPECT_TRUE(buttonHidden);
}

TEST_F(DialogTest, EscapeAndTheCloseMessageBothEndTheDialogThroughOnCancel)
{
    ProbeDialog byEscape([](ProbeDialog& self) { QTest::keyClick(self.Window(), Qt::Key_Escape); });
    EXPECT_EQ(byEscape.DoModal(), IDCANCEL);
    EXPECT_EQ(byEscape.cancels, 1);

    // The message is only queued here; the loop delivers it after this step has returned.
    ProbeDialog byMessage([](ProbeDialog& self) { PostMessage(self.GetSafeHwnd(), Message(WM_CLOSE)); });
    EXPECT_EQ(byMessage.DoModal(), IDCANCEL);
    EXPECT_EQ(byMessage.cancels, 1);
}

TEST_F(DialogTest, MessagesArriveWhileTheLoopRunsAndThoseLeftOverAreDropped)
{
    HWND handle = 0;
    ProbeDialog dialog([&](ProbeDialog& self) {
        handle = self.GetSafeHwnd();
        // The first message is handled before the inner timer fires. The second is posted right
        // before the dialog ends, so it is still queued then and must be dropped and freed.
        PostMessage(handle, CountedMessage(kValue, 1));
        QTimer::singleShot(0, self.Window(), [&self, handle] {
            PostMessage(handle, CountedMessage(kValue, 2));
            self.OnCancel();
        });
    });
    dialog.DoModal();
    EXPECT_EQ(dialog.received, std::vector<int>{1});
    EXPECT_FALSE(IsWindow(handle));
    // A post to a window that is gone must fail and still free its payload, which TearDown checks.
    EXPECT_FALSE(PostMessage(handle, CountedMessage(kValue, 3)));
}

// The order of the controls is the test: a hidden tab stop, the first shown one, a label that is
// no tab stop, and the default button last.
const DialogTemplate& FocusTemplate()
{
    static const DialogTemplate dialog{
        .caption = "Focus",
        .cx = 120,
        .cy = 60,
        .style = dlg::kCaption | dlg::kSystemMenu,
        .controls =
            {
                {20, ControlKind::PushButton, "Hidden", 4, 4, 40, 14, ctl::kTabStop | ctl::kHidden},
                {21, ControlKind::PushButton, "First", 4, 4, 40, 14, ctl::kTabStop},
                {22, ControlKind::Static, "Name", 4, 22, 30, 8, 0},
                {23, ControlKind::Edit, "", 40, 22, 60, 12, ctl::kTabStop | ctl::kBorder},
                {24, ControlKind::DefPushButton, "Go", 60, 40, 40, 14, ctl::kTabStop},
            },
    };
    return dialog;
}

// Records which control has the focus once the dialog is up; its
// initialisation may put the focus on the default button itself. Left
// alone, Qt would give it to the default button, as the first control in
// the focus chain is a push button.
class FocusDialog : public CDialog {
public:
    explicit FocusDialog(bool focusesDefaultButton)
        : CDialog(FocusTemplate()), m_focusesDefaultButton(focusesDefaultButton)
    {
    }

    std::string focused;

protected:
    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        QTimer::singleShot(0, Window(), [this] {
            // QApplication has no focus widget while none of its windows is active, so the focus
            // is read after the wait.
            EXPECT_TRUE(QTest::qWaitForWindowActive(Window(), 60'000));
            if (const QWidget* widget = QApplication::focusWidget())
                focused = widget->objectName().toStdString();
            OnCancel();
        });
        // True leaves the focus to the framework; false says that this dialog has placed it
        // itself.
        if (!m_focusesDefaultButton)
            return true;
        GetDlgItem(24)->setFocus();
        return false;
    }

private:
    bool m_focusesDefaultButton;
};

TEST_F(DialogTest, TheFirstShownTabStopHasTheFocusUnlessInitialisationPlacedIt)
{
    FocusDialog leftToTheFramework(false);
    leftToTheFramework.DoModal();
    EXPECT_EQ(leftToTheFramework.focused, "control21");

    FocusDialog placedByTheDialog(true);
    placedByTheDialog.DoModal();
    EXPECT_EQ(placedByTheDialog.focused, "control24");
}

}  // namespace
