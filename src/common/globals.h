#pragma once

#include "framework/file_locations.h"

class CArchiveThread;
class CForegroundThread;
class CBackgroundThread;

// Where the settings file, the archive and a downloaded installer live: set
// once at start, before any worker runs, and only read after that.
extern FileLocations g_fileLocations;

// The running workers, set as each one starts and cleared when it has been
// released. Messages to a worker go through these.
extern CArchiveThread* g_pArchiveThread;
extern CForegroundThread* g_pForegroundThread;
extern CBackgroundThread* g_pBackgroundThread;
