/*
 * Tests the link label and the about box that uses it, through real Qt widgets and simulated
 * clicks and keys. DesktopRecorder replaces the program's open and beep handlers, so no browser
 * starts and each attempt can be counted. LinkStaticTest puts one label under a link for the tests
 * of look, keyboard, accessibility and failure; RunAbout opens the modal box and hands its window
 * to a callback that checks it and closes it. The contrast tests check the measure that the link
 * colour is judged by.
 */
#include "ui/about_dlg.h"

#include "accessible_tree.h"
#include "builtin_settings.h"
#include "dialog_driver.h"
#include "dialog_templates.h"
#include "framework/shell_open.h"
#include "framework/widgets/beep.h"
#include "framework/widgets/contrast.h"
#include "framework/widgets/dialog_units.h"
#include "test_palettes.h"
#include "ui/link_static.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace {

// The box is found by this title, so it has to match the window's title exactly.
const QString kTitle = QStringLiteral("About TidewickReporter");

// The desktop's "open" and the beep, recorded; opens succeed while
// `opensSucceed` holds.
class DesktopRecorder {
public:
    // The handlers hold `this`, so the object cannot be copied and must outlive their use. The
    // previous handlers are declared last among the members, so the list and the counter exist
    // before a handler is installed.
    DesktopRecorder()
        : m_previousOpen(SetOpenHandler([this](const std::string& address) {
              // The address is noted before the answer is given, so failed opens are in `opened`
              // too.
              opened.push_back(address);
              return opensSucceed;
          })),
          m_previousBeep(SetBeepHandler([this] { ++beeps; }))
    {
    }
    ~DesktopRecorder()
    {
        SetOpenHandler(m_previousOpen);
        SetBeepHandler(m_previousBeep);
    }
    DesktopRecorder(const DesktopRecorder&) = delete;
    DesktopRecorder& operator=(const DesktopRecorder&) = delete;

    bool opensSucceed = true;
    std::vector<std::string> opened;
    int beeps = 0;

private:
    OpenHandler m_previousOpen;
    BeepHandler m_previousBeep;
};

// Reads the colour from the palette, not from drawn pixels.
QColor TextColour(const QLabel& label)
{
    return label.palette().color(QPalette::WindowText);
}

void Click(QWidget& widget)
{
    QTest::mouseClick(&widget, Qt::LeftButton, {}, widget.rect().center());
}

// A label in a window of its own, taken over by a link.
class LinkStaticTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The window owns the label and deletes it.
        label = new QLabel(QStringLiteral("news.example.org"), &window);
        label->setGeometry(10, 10, 150, 20);
        window.show();
        link.SubclassWindow(*label);
    }

    // Members go in reverse order: the link lets go first, then the window takes the label with
    // it, and the recorder restores the handlers last.
    DesktopRecorder desktop;
    QWidget window;
    QLabel* label = nullptr;
    CLinkStatic link;
};

TEST_F(LinkStaticTest, IsUnderlinedBlueBeforeAndAfterAVisitAndOpensItsAddress)
{
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(TextColour(*label), QColor(0, 0, 255));
    // Before SetURL the tooltip is a mailto address; the call below replaces it.
    EXPECT_TRUE(label->toolTip().startsWith("mailto:"));

    link.SetURL("www.tidewick-maker.example");
    EXPECT_EQ(label->toolTip(), "www.tidewick-maker.example");
    Click(*label);
    // The scheme is added for the open only; the tooltip keeps the address as it was given.
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://www.tidewick-maker.example"});
    EXPECT_EQ(desktop.beeps, 0);
    EXPECT_TRUE(label->font().underline());
    EXPECT_EQ(TextColour(*label), QColor(0, 0, 255));
}

// Goes through the accessibility interface alone, with no mouse or key event, as a screen reader
// would.
TEST_F(LinkStaticTest, ScreenReadersSeeALinkNamedByItsTextWhosePressActionOpensIt)
{
    link.SetURL("www.tidewick-maker.example");
    QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(label);
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen->role(), QAccessible::Link);
    EXPECT_EQ(seen->text(QAccessible::Name), "news.example.org");
    ASSERT_NE(seen->actionInterface(), nullptr);
    EXPECT_TRUE(seen->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    seen->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://www.tidewick-maker.example"});
}

// Each click makes a new attempt, so two failures leave two beeps and the same address twice.
TEST_F(LinkStaticTest, AFailedOpenOnlyBeepsAndAnotherClickTriesAgain)
{
    desktop.opensSucceed = false;
    link.SetURL("https://tidewick-maker.example/");
    Click(*label);
    EXPECT_EQ(desktop.beeps, 1);
    Click(*label);
    EXPECT_EQ(desktop.beeps, 2);
    EXPECT_EQ(desktop.opened, std::vector<std::string>(2, "https://tidewick-maker.example/"));

    // An address the desktop is never given fails the same way.
    desktop.opensSucceed = true;
    // Opens would succeed again by now, so the third beep can only come from the link turning the
    // address down itself. The list staying at two entries shows that the handler was not called.
    link.SetURL("file:///etc/passwd");
    Click(*label);
    EXPECT_EQ(desktop.beeps, 3);
    EXPECT_EQ(desktop.opened.size(), 2U);
}

TEST_F(LinkStaticTest, WithoutAnAddressTheCaptionBecomesItButNotTheTooltip)
{
    link.SetURL("");
    Click(*label);
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"http://news.example.org"});
    EXPECT_EQ(label->toolTip(), "");

    label->setText(QStringLiteral("other.example.org"));
    Click(*label);
    EXPECT_EQ(desktop.opened.back(), "http://news.example.org");
}

TEST_F(LinkStaticTest, APictureKeepsItsLookAndStillOpensItsAddress)
{
    auto* picture = new QLabel(&window);
    QPixmap pixels(16, 16);
    pixels.fill(Qt::red);
    picture->setPixmap(pixels);
    picture->setGeometry(10, 40, 16, 16);
    picture->show();
    // Taken before the link takes over, to show that a label with a picture gets neither the
    // underline nor the link colour.
    const QFont font = picture->font();
    const QPalette palette = picture->palette();

    CLinkStatic pictureLink;
    pictureLink.SubclassWindow(*picture);
    pictureLink.SetURL("https://tidewick-maker.example/");
    EXPECT_EQ(picture->font(), font);
    EXPECT_EQ(picture->palette(), palette);
    Click(*picture);
    EXPECT_EQ(desktop.opened, std::vector<std::string>{"https://tidewick-maker.example/"});
}

TEST_F(LinkStaticTest, IsATabStopThatEnterAndSpaceOpenAndThatShowsItsFocus)
{
    // A second place for the focus to go, so that the label can lose it below.
    auto* other = new QLabel(QStringLiteral("other"), &window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->show();
    // Qt gives a widget the focus only in an active window, and activation may take a while on a
    // busy machine, hence the long limit.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 60'000));
    EXPECT_TRUE(label->focusPolicy() & Qt::TabFocus);

    label->setFocus(Qt::TabFocusReason);
    // Focus shows as the window's highlight colours, which need the background filled to be
    // visible.
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_EQ(label->palette().color(QPalette::Window), window.palette().color(QPalette::Highlight));
    EXPECT_EQ(TextColour(*label), window.palette().color(QPalette::HighlightedText));
    link.SetURL("https://tidewick-maker.example/");
    // Return and Enter are separate keys in Qt, the main one and the one on the keypad. Three keys
    // make three opens.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(label, key);
    EXPECT_EQ(desktop.opened.size(), 3U);

    // Losing the focus must undo both the fill and the text colour.
    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_EQ(TextColour(*label), QColor(0, 0, 255));
}

// The palette is set before the link takes the label over, so the link picks its colour against
// that window. 4.5 is the usual minimum contrast for text of normal size.
TEST(LinkStaticColour, ReadsOnTheWindowUnderLightAndDarkPalettes)
{
    for (const auto& [name, palette] : LightAndDarkPalettes()) {
        QWidget window;
        window.setPalette(palette);
        auto* label = new QLabel(QStringLiteral("news.example.org"), &window);
        CLinkStatic link;
        link.SubclassWindow(*label);
        const QColor text = TextColour(*label);
        EXPECT_GE(ContrastRatio(text, palette.color(QPalette::Window)), 4.5)
            << name.toStdString() << ": " << text.name().toStdString();
        // A link colour that reads already is kept as it is.
        if (ContrastRatio(palette.color(QPalette::Link), palette.color(QPalette::Window)) >= 4.5) {
            EXPECT_EQ(text, palette.color(QPalette::Link)) << name.toStdString();
        }
    }
}

// The ratio is (lighter + 0.05) / (darker + 0.05) of the relative luminances: black on white gives
// 1.05 / 0.05 = 21, and a colour on itself gives 1. The grey lies just under the 4.5 used above,
// and blue on the dark grey, at 1.80, shows why a link cannot be plain blue on every window.
TEST(ContrastRatio, MatchesThePublishedRatiosOfKnownPairs)
{
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(0, 0, 255), Qt::white, 8.59},
        {QColor(0, 0, 255), QColor(0x24, 0x24, 0x24), 1.80},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01)
            << c.a.name().toStdString() << " on " << c.b.name().toStdString();
}

// Runs the about box; `whileOpen` acts on it and should close it.
int RunAbout(std::function<void(QWidget&)> whileOpen)
{
    // WhenShown comes before DoModal, since DoModal does not return while the box is open.
    CAboutDlg about;
    WhenShown(kTitle, std::move(whileOpen), [](QWidget& window) { window.close(); });
    return about.DoModal();
}

TEST(AboutDlg, ShowsTheProgramItsMakerAndTheDonationButtonWithOkFocused)
{
    DesktopRecorder desktop;
    RunAbout([](QWidget& window) {
        // Dialog units scale with the font, so the expected sizes are worked out from the window's
        // own font and hold on any machine.
        const DialogUnits units(window.font());
        EXPECT_EQ(window.size(), QSize(units.X(172), units.Y(116)));
        QStringList texts;
        bool hasIcon = false;
        // Sorts the labels into texts and pictures. For a picture only the top left corner is
        // compared, not its size.
        for (const QLabel* label : window.findChildren<QLabel*>()) {
            if (label->pixmap().isNull())
                texts << label->text();
            else
                hasIcon = label->geometry().topLeft() == units.Rect(25, 17, 21, 20).topLeft();
        }
        EXPECT_TRUE(hasIcon);
        // The whole list is compared, so an extra label or a changed order fails as well.
        EXPECT_EQ(texts, QStringList({"TidewickReporter v1.0", builtin::kMakerLink,
                                      "If you found this application useful and would like to see it improved,"}));
        auto& maker = Control<QLabel>(window, IDC_MAKER_LINK);
        EXPECT_EQ(maker.toolTip(), builtin::kMakerLink);
        EXPECT_TRUE(maker.font().underline());
        EXPECT_EQ(maker.geometry(), units.Rect(61, 28, 104, 9));
        auto& ok = Control<QPushButton>(window, IDOK);
        EXPECT_EQ(ok.text(), "OK");
        EXPECT_TRUE(ok.isDefault());
        EXPECT_TRUE(ok.hasFocus());
        auto& donate = Control<QPushButton>(window, IDC_DONATE);
        EXPECT_EQ(donate.text(), "Make a donation through Paypal");
        EXPECT_EQ(donate.geometry(), units.Rect(27, 67, 117, 16));
        // Follows the tab order from OK to the maker link to the donation button, then closes the
        // box with Escape.
        QTest::keyClick(&ok, Qt::Key_Tab);
        EXPECT_TRUE(maker.hasFocus());
        QTest::keyClick(&maker, Qt::Key_Tab);
        EXPECT_TRUE(donate.hasFocus());
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    // Moving the focus and pressing Escape must not open anything.
    EXPECT_TRUE(desktop.opened.empty());
}

TEST(AboutDlg, AScreenReaderHearsThePictureAsTheProgramsName)
{
    RunAbout([](QWidget& window) {
        QStringList pictures;
        for (const HeardObject& object : AccessibleTree(window)) {
            if (object.role == QAccessible::Graphic)
                pictures << object.name;
        }
        // Comparing the whole list also fails if a second picture is announced or the picture has
        // no name.
        EXPECT_EQ(pictures, QStringList{"TidewickReporter"});
        QTest::keyClick(&window, Qt::Key_Escape);
    });
}

// Unlike the link label, the donation button ignores a failed open: no beep, and the box stays
// open until OK is clicked.
TEST(AboutDlg, TheMakerLinkOpensTheHostAndEachDonationClickOpensTheDonationPage)
{
    DesktopRecorder desktop;
    RunAbout([&](QWidget& window) {
        Click(Control<QLabel>(window, IDC_MAKER_LINK));
        Click(Control<QPushButton>(window, IDC_DONATE));
        // The result of a donation open is not looked at.
        desktop.opensSucceed = false;
        Click(Control<QPushButton>(window, IDC_DONATE));
        EXPECT_EQ(desktop.beeps, 0);
        EXPECT_EQ(ShownWindow(kTitle), &window);
        Click(Control<QPushButton>(window, IDOK));
    });
    // Three opens are expected, since the recorder also notes the one that failed.
    EXPECT_EQ(desktop.opened, std::vector<std::string>({std::string("http://") + builtin::kMakerLink,
                                                        builtin::kDonateUrl, builtin::kDonateUrl}));
}

// The donation address is the service's https page "/xclick/" with its four
// parameters in their order, the recipient's at sign escaped.
TEST(AboutDlg, TheDonationAddressCarriesItsFourParametersInOrder)
{
    const std::string address = builtin::kDonateUrl;
    ASSERT_TRUE(address.starts_with("https://"));
    const auto path = address.find("/xclick/");
    ASSERT_NE(path, std::string::npos);
    // The first slash after the scheme must be the one that starts "/xclick/", so nothing stands
    // between the host and that path.
    EXPECT_EQ(address.find('/', std::string("https://").size()), path);
    // "/xclick/" is 8 characters long, so the parameters start at path + 8.
    const QStringList parameters = QString::fromStdString(address.substr(path + 8)).split('&');
    // Stops the test here if the count is wrong, as the checks below index the list.
    ASSERT_EQ(parameters.size(), 4);
    EXPECT_TRUE(parameters[0].startsWith("business="));
    // %40 is the escaped at sign; the plain one must not appear beside it.
    EXPECT_TRUE(parameters[0].contains("%40"));
    EXPECT_FALSE(parameters[0].contains("@"));
    EXPECT_EQ(parameters[1], "item_name=TidewickReporter");
    EXPECT_EQ(parameters[2], "cn=Your+feedback+is+welcome!");
    EXPECT_EQ(parameters[3], "currency_code=USD");
}

}  // namespace
