#pragma once

// The application object. Its start routine runs the whole program: it
// returns once the main window has closed and everything is saved.
class CWinApp {
public:
    CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp() = default;

    virtual bool InitInstance() = 0;
};

// Creates the Qt application, shows message boxes through it, turns
// SIGTERM, SIGINT, SIGHUP and the end of the desktop session into a close
// of the main window, and runs the application object's start routine.
int AfxWinMain(CWinApp& app, int argc, char** argv);
