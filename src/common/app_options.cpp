/*
 * Defines the shared options and their lock; defaults include a 10-minute refresh time.
 */
#include "common/app_options.h"

CAppOptions AppOptions;
std::mutex FilterListLock;

void CAppOptions::SetDefaults()
{
    RefreshTime = 10;
    RefreshUnits = UNITS_MINUTES;
    AutoArchive = 1;
    ArchiveTime = 4;
    ArchiveUnits = UNITS_HOURS;
    ArchiveImediate = 1;
    MinToTray = 1;
}
