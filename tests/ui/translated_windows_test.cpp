/*
 * Checks that the program's windows, status line and tray tip speak the language the process
 * environment asks for. One process covers one language: main() picks the row of kRuns named in
 * TIDEWICK_TEST_LANGUAGE, puts its variables into the environment and only then creates the
 * application and the translations. The tests look the same row up again through ThisRun(), and
 * Expected() turns its language into the texts to compare with. Without that variable the tests
 * can be listed but not run, since Expected() throws.
 */
#include "common/check_outcome.h"
#include "common/messages.h"
#include "dialog_driver.h"
#include "dialog_templates.h"
#include "framework/translations.h"
#include "framework/widgets/tab_control.h"
#include "main_window_test.h"
#include "model/open_failure.h"
#include "print_qstring.h"
#include "real_message_boxes.h"
#include "ui/check_status.h"
#include "ui/tray_tip.h"

#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// What the windows say in each shipped language, and in English.
struct LanguageTexts {
    // Matched by content against LanguageRun::language, so each language a run names needs a row
    // with the same code.
    const char* language;
    QString currentTab;
    QString archiveTab;
    QString optionsButton;
    QString optionsTitle;
    QString generalOptions;
    QString save;
    QString aboutTitle;
    QString donate;
    QString upgradeTitle;
    QString upgradeYes;
    QString upgradeNo;
    QString openFailure;
    // The text of Qt's own OK button without its mnemonic, as in the Spanish "Aceptar".
    QString qtOk;
    QString oneHeadline;
    QString twoHeadlines;
    QString oneNew;
    QString twoNew;
};

// Filled by position: the fields after the first are all QStrings, so two texts in the wrong order
// still compile and show only as a failed comparison.
const LanguageTexts kLanguages[] = {
    {"en", "Current Headlines", "Archive", "Options", "TidewickReporter Options", "General Options", "Save",
     "About TidewickReporter", "Make a donation through Paypal", "New Version Available", "Yes", "No",
     "Cannot open https://news.example/a: the handler refused it.", "OK", "1 headline", "2 headlines", "1 new headline",
     "2 new headlines"},
    {"de", "Schlagzeilen", "Archiv", "Optionen", "TidewickReporter-Optionen", "Allgemeine Optionen", "Speichern",
     "Über TidewickReporter", "Über PayPal spenden", "Neue Version verfügbar", "Ja", "Nein",
     "https://news.example/a kann nicht geöffnet werden: das zuständige Programm hat es abgelehnt.", "OK",
     "1 Schlagzeile", "2 Schlagzeilen", "1 neue Schlagzeile", "2 neue Schlagzeilen"},
    {"fr", "Titres actuels", "Archive", "Options", "Options de TidewickReporter", "Options générales", "Enregistrer",
     "À propos de TidewickReporter", "Faire un don via PayPal", "Nouvelle version disponible", "Oui", "Non",
     "Impossible d’ouvrir https://news.example/a : le programme chargé de l’ouvrir l’a refusée.", "OK", "1 titre",
     "2 titres", "1 nouveau titre", "2 nouveaux titres"},
    {"es", "Titulares actuales", "Archivo", "Opciones", "Opciones de TidewickReporter", "Opciones generales", "Guardar",
     "Acerca de TidewickReporter", "Hacer un donativo por PayPal", "Nueva versión disponible", "Sí", "No",
     "No se puede abrir https://news.example/a: el programa encargado la rechazó.", "Aceptar", "1 titular",
     "2 titulares", "1 titular nuevo", "2 titulares nuevos"},
};

// ctest runs this program once per run, named in TIDEWICK_TEST_LANGUAGE;
// main() sets the run's environment before the application starts, as a
// desktop's session would.
struct LanguageRun {
    // The value that chooses this run. It need not be the language expected: the runs C and it
    // both expect en.
    const char* name;
    const char* language;
    // Set after main() has cleared LANGUAGE, LC_ALL, LC_MESSAGES and LANG, so one of these that is
    // missing here is unset during the run.
    std::vector<std::pair<const char*, const char*>> environment;
};

// Every language given here must have a row in kLanguages, or Expected() throws. The fr row sets
// no LC_ALL, which would outrank its LC_MESSAGES.
const LanguageRun kRuns[] = {
    // LANGUAGE counts for nothing under C, as for gettext.
    {"C", "en", {{"LC_ALL", "C"}, {"LANGUAGE", "de"}}},
    // A language the program does not speak.
    {"it", "en", {{"LC_ALL", "it_IT.UTF-8"}}},
    {"de", "de", {{"LC_ALL", "de_DE.UTF-8"}}},
    {"fr", "fr", {{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "C"}}},
    // LANGUAGE's list comes before the locale's own language.
    {"es", "es", {{"LC_ALL", "en_GB.UTF-8"}, {"LANGUAGE", "es:fr"}}},
};

const LanguageRun& ThisRun()
{
    const char* name = std::getenv("TIDEWICK_TEST_LANGUAGE");
    for (const LanguageRun& run : kRuns) {
        // getenv gives null when the variable is unset, and a std::string must not be built from
        // null, so name is tested first. An unset variable then ends in the throw below, as an
        // unknown name does.
        if (name && std::string(name) == run.name)
            return run;
    }
    throw std::logic_error("TIDEWICK_TEST_LANGUAGE names no run");
}

const LanguageTexts& Expected()
{
    for (const LanguageTexts& texts : kLanguages) {
        if (std::string(ThisRun().language) == texts.language)
            return texts;
    }
    throw std::logic_error("no texts for the run's language");
}

// Takes out every ampersand, so that "&OK" and "OK" compare equal whether or not the platform
// marks a shortcut.
QString WithoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

QStringList GroupTitles(const QWidget& window)
{
    QStringList titles;
    for (const QGroupBox* group : window.findChildren<QGroupBox*>())
        titles << group->title();
    return titles;
}

class TranslatedWindowsTest : public MainWindowTest {};

// The main window, the options dialog and the about box it opens, the
// upgrade offer and a message box (with a reason of the program's own and
// Qt's own button), each read on its widgets.
TEST_F(TranslatedWindowsTest, EveryWindowSpeaksTheEnvironmentsLanguage)
{
    const LanguageTexts& expected = Expected();
    // Lives to the end of the test, past the last step, which waits for a message box on the
    // screen.
    const RealMessageBoxes messageBoxes;
    int windowsSeen = 0;
    harness.Run({
        [&](MainWindowHarness& h) {
            QTabBar* tabs = h.Window().findChild<TabControl*>()->Bar();
            EXPECT_EQ(tabs->tabText(0), expected.currentTab);
            EXPECT_EQ(tabs->tabText(1), expected.archiveTab);
            EXPECT_EQ(Control<QPushButton>(h.Window(), IDC_BTN_OPTIONS).text(), expected.optionsButton);
        },
        [&](MainWindowHarness& h) {
            // Armed before the click that opens the dialog, because the checks have to run while
            // the dialog is up. The later steps keep the same order.
            WhenShown(
                expected.optionsTitle,
                [&](QWidget& options) {
                    ++windowsSeen;
                    EXPECT_TRUE(GroupTitles(options).contains(expected.generalOptions))
                        << GroupTitles(options).join(", ").toStdString();
                    EXPECT_EQ(Control<QPushButton>(options, IDOK).text(), expected.save);
                    QTest::mouseClick(&Control<QPushButton>(options, IDCANCEL), Qt::LeftButton);
                },
                [](QWidget& options) { options.close(); });
            QTest::mouseClick(&Control<QPushButton>(h.Window(), IDC_BTN_OPTIONS), Qt::LeftButton);
        },
        [&](MainWindowHarness& h) {
            WhenShown(
                expected.aboutTitle,
                [&](QWidget& about) {
                    ++windowsSeen;
                    EXPECT_EQ(Control<QPushButton>(about, IDC_DONATE).text(), expected.donate);
                    QTest::mouseClick(&Control<QPushButton>(about, IDOK), Qt::LeftButton);
                },
                [](QWidget& about) { about.close(); });
            QTest::mouseClick(&Control<QPushButton>(h.Window(), IDC_BTN_ABOUT), Qt::LeftButton);
        },
        [&](MainWindowHarness& h) {
            WhenShown(
                expected.upgradeTitle,
                [&](QWidget& offer) {
                    ++windowsSeen;
                    EXPECT_EQ(Control<QPushButton>(offer, IDOK).text(), expected.upgradeYes);
                    EXPECT_EQ(Control<QPushButton>(offer, IDCANCEL).text(), expected.upgradeNo);
                    QTest::mouseClick(&Control<QPushButton>(offer, IDCANCEL), Qt::LeftButton);
                },
                [](QWidget& offer) { offer.close(); });
            h.Post<msg::UpgradeAvailable>();
        },
        [&](MainWindowHarness&) {
            WhenShown(
                QApplication::applicationDisplayName(),
                [&](QWidget& box) {
                    ++windowsSeen;
                    // static_cast checks nothing at run time: the window that shows under the
                    // program's display name has to be a QMessageBox.
                    auto& message = static_cast<QMessageBox&>(box);
                    EXPECT_EQ(message.text(), expected.openFailure);
                    QAbstractButton* ok = message.button(QMessageBox::Ok);
                    ASSERT_NE(ok, nullptr);
                    EXPECT_EQ(WithoutMnemonic(ok->text()), expected.qtOk);
                    QTest::mouseClick(ok, Qt::LeftButton);
                },
                [](QWidget& box) { box.close(); });
            // As an opening's report tells it.
            AfxMessageBox(OpenFailureText("https://news.example/a", "the handler refused it"));
        },
    });
    // Options, about box, upgrade offer and message box. A window that never came up under its
    // translated title would leave its checks unrun, and only this count would tell.
    EXPECT_EQ(windowsSeen, 4);
}

// The plural forms of the status line and the tray's tip for one and two.
TEST(TranslatedCountsTest, OneAndTwoHeadlinesTakeTheLanguagesPluralForms)
{
    const LanguageTexts& expected = Expected();
    CheckStatus status(QStringLiteral("news.example"), QLocale::system());
    CheckOutcome good;
    good.state = CheckState::Succeeded;
    good.time = 1'700'000'000;
    status.Take(good);
    for (const auto& [rows, text] : {std::pair{1U, expected.oneHeadline}, std::pair{2U, expected.twoHeadlines}}) {
        status.SetHeadlines(rows);
        // The separators on both sides pin the whole part of the line: a bare "1 headline" would
        // also be found in "1 headlines", and "2 headlines" in "12 headlines".
        EXPECT_TRUE(status.Text(good.time).contains(QStringLiteral(" · ") + text + QStringLiteral(" · ")))
            << status.Text(good.time).toStdString();
    }
    EXPECT_EQ(TrayToolTip(1, {}), QStringLiteral("TidewickReporter\n") + expected.oneNew);
    EXPECT_EQ(TrayToolTip(2, {}), QStringLiteral("TidewickReporter\n") + expected.twoNew);
}

}  // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // A platform the caller chose stays; otherwise no display is needed. It has to be set before
    // QApplication, which loads the platform plugin while it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Listing the tests needs no row.
    if (qEnvironmentVariableIsSet("TIDEWICK_TEST_LANGUAGE")) {
        // Drops what the caller's session set: an inherited LC_ALL=de_DE.UTF-8 would outrank the
        // LC_MESSAGES of the fr run.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
            qunsetenv(name);
        for (const auto& [name, value] : ThisRun().environment)
            qputenv(name, value);
    }
    QApplication application(argc, argv);
    // Declared after the application, so it is destroyed before it, and stays alive while the
    // tests run.
    const Translations translations;
    return RUN_ALL_TESTS();
}
