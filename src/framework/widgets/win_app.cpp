#include "framework/widgets/win_app.h"

#include "framework/main_window_ref.h"
#include "framework/message_box.h"
#include "framework/platform_choice.h"
#include "framework/post.h"
#include "framework/termination_signals.h"
#include "framework/translations.h"
#include "framework/widgets/modal_runs.h"
#include "framework/widgets/plain_message_box.h"

#include <QApplication>
#include <QSessionManager>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Qt's own arguments, with the platform the session calls for added when
// the user chose none. They live as long as the application.
class QtArguments {
public:
    QtArguments(int argc, char** argv) : m_texts(argv, argv + argc)
    {
        const std::string platform = ChooseQtPlatform(SessionDisplaysFromEnvironment(), m_texts);
        if (!platform.empty())
            m_texts.insert(m_texts.end(), {"-platform", platform});
        for (std::string& text : m_texts)
            m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
        m_count = static_cast<int>(m_texts.size());
    }

    int& Count() { return m_count; }
    char** Values() { return m_pointers.data(); }

private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
    int m_count = 0;
};

// Qt ends the process with exit() from inside the main window's loop when
// the display goes away, so the ordinary shutdown never runs. What a
// session's save request saves is saved then, on the main thread.
CWinApp* g_runningApp = nullptr;
std::thread::id g_mainThread;

void SaveOnExitFromTheRun()
{
    if (g_runningApp && std::this_thread::get_id() == g_mainThread)
        CommitSessionData(*std::exchange(g_runningApp, nullptr));
}

}  // namespace

void CloseProgram()
{
    using namespace std::chrono_literals;
    switch (g_pMainWnd.State()) {
    case MainWindowState::Set:
        // Sent, not posted: the window has closed before any dialog's caller
        // goes on, so none of them acts on a window that is closing.
        EndModalRunsInside(g_pMainWnd.Handle());
        Send<msg::Close>(g_pMainWnd);
        break;
    case MainWindowState::NotYetSet:
        // A message box before the window, then the window once it is up.
        EndEveryModalRun();
        QTimer::singleShot(20ms, CloseProgram);
        break;
    case MainWindowState::Closed:
        // A message box of the shutdown must not hold it up.
        EndEveryModalRun();
        break;
    }
}

void CommitSessionData(CWinApp& app)
{
    Send<msg::QueryEndSession>(g_pMainWnd);
    app.SaveAllModified();
}

void ShowMessageBoxWindow(const std::string& text)
{
    RunPlainMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), QString::fromStdString(text),
                       QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Cancel);
}

int AfxWinMain(CWinApp& app, int argc, char** argv)
{
    // A write to a socket whose far end is gone (the X server that went
    // away, a bus) then fails instead of ending the program, so losing the
    // display takes Qt's exit, on which the settings are saved. Children
    // get every signal's default back before they exec.
    std::signal(SIGPIPE, SIG_IGN);
    QtArguments arguments(argc, argv);
    QApplication application(arguments.Count(), arguments.Values());
    QApplication::setQuitOnLastWindowClosed(false);
    const Translations translations;
    const MessageBoxHandler previous = SetMessageBoxHandler(ShowMessageBoxWindow);
    QObject::connect(&application, &QGuiApplication::commitDataRequest, &application,
                     [&app](QSessionManager&) { CommitSessionData(app); });
    static const bool exitHandled = std::atexit(SaveOnExitFromTheRun) == 0;
    g_mainThread = std::this_thread::get_id();
    g_runningApp = exitHandled ? &app : nullptr;
    {
        TerminationSignals terminationSignals(CloseProgram);
        app.InitInstance();
    }
    g_runningApp = nullptr;
    SetMessageBoxHandler(previous);
    return app.ExitInstance();
}
