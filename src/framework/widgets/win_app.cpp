#include "framework/widgets/win_app.h"

#include "framework/main_window_ref.h"
#include "framework/message_box.h"
#include "framework/termination_signals.h"

#include <QApplication>
#include <QMessageBox>
#include <QSessionManager>
#include <QTimer>

namespace {

// A signal may come before the window is up: keep asking until it can be
// closed, or until it already has.
void CloseMainWindow()
{
    using namespace std::chrono_literals;
    switch (g_pMainWnd.State()) {
    case MainWindowState::Set:
        g_pMainWnd.Post(Message(WM_CLOSE));
        break;
    case MainWindowState::NotYetSet:
        QTimer::singleShot(20ms, CloseMainWindow);
        break;
    case MainWindowState::Closed:
        break;
    }
}

void ShowMessageBox(const std::string& text)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), QString::fromStdString(text),
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace

int AfxWinMain(CWinApp& app, int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const MessageBoxHandler previous = SetMessageBoxHandler(ShowMessageBox);
    // The end of the desktop session closes the window as a signal does, so
    // the archive and the settings are written as on a normal exit.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                     [](QSessionManager&) { CloseMainWindow(); });
    {
        TerminationSignals terminationSignals(CloseMainWindow);
        app.InitInstance();
    }
    SetMessageBoxHandler(previous);
    return 0;
}
