/*
 * Defines the shared locations and the worker pointers, null at first.
 */
#include "common/globals.h"

FileLocations g_fileLocations;
CArchiveThread* g_pArchiveThread = nullptr;
CForegroundThread* g_pForegroundThread = nullptr;
CBackgroundThread* g_pBackgroundThread = nullptr;
