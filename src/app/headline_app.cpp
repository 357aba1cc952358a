#include "app/headline_app.h"

#include "app/app_options.h"
#include "app/globals.h"
#include "app/options_store.h"
#include "app/worker_set.h"
#include "framework/http_get.h"
#include "framework/main_window_ref.h"
#include "framework/program_dir.h"
#include "ui/headline_dlg.h"

bool CHeadlineApp::InitInstance()
{
    g_strProgramDir = ExecutableDirectory();
    AppOptions.SetDefaults();
    RestoreOptions();

    InitHttpClient();
    WorkerSet workers;
    workers.Start();

    CHeadlineDlg mainWindow;
    mainWindow.DoModal();

    g_pMainWnd.Close();
    workers.Stop();
    workers.Release();
    SaveOptions();
    return false;
}
