#pragma once

#include <string>

// The application object. Its start routine runs the whole program: it
// returns once the main window has closed and everything is saved.
class CWinApp {
public:
    CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp() = default;

    virtual bool InitInstance() = 0;
    // The process's exit status, asked once the start routine has returned.
    virtual int ExitInstance() { return 0; }
    // Writes what the program keeps in memory to its files, while it runs on.
    virtual void SaveAllModified() {}
};

// Creates the Qt application, shows message boxes through it, turns
// SIGTERM, SIGINT and SIGHUP into CloseProgram and a save request of the
// desktop session into CommitSessionData, and runs the application object's
// start routine; returns its exit status.
int AfxWinMain(CWinApp& app, int argc, char** argv);

// Ends the program the ordinary way from wherever it stands: every dialog
// and message box as if cancelled, innermost first, then the main window
// through its close command, whose modal loop's end starts the shutdown.
// Before the main window is up, it closes the window as soon as it comes.
void CloseProgram();

// The desktop session may end soon, or another program may still cancel
// that: the main window stores its state, the application saves, and the
// program runs on. A real end then comes as a signal or a lost display.
void CommitSessionData(CWinApp& app);

// The message box that AfxWinMain installs: a warning with an OK button,
// over the active window.
void ShowMessageBoxWindow(const std::string& text);
