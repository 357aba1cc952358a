#pragma once

#include <string>

class CArchiveThread;
class CForegroundThread;
class CBackgroundThread;

// The directory of the program's own file, with its trailing '/'. The
// settings file, the archive and a downloaded installer live there.
extern std::string g_strProgramDir;

// The running workers, set as each one starts and cleared when it has been
// released. Messages to a worker go through these.
extern CArchiveThread* g_pArchiveThread;
extern CForegroundThread* g_pForegroundThread;
extern CBackgroundThread* g_pBackgroundThread;
