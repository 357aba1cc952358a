#include "common/globals.h"

std::string g_strProgramDir;
CArchiveThread* g_pArchiveThread = nullptr;
CForegroundThread* g_pForegroundThread = nullptr;
CBackgroundThread* g_pBackgroundThread = nullptr;
