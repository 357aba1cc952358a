#include "common/app_options.h"

CAppOptions AppOptions;
std::mutex FilterListLock;

std::int64_t MinutesIn(std::int32_t time, std::int32_t units, TimeUnits largest)
{
    if (units > largest)
        return time;
    switch (units) {
    case UNITS_HOURS:
        return std::int64_t{time} * 60;
    case UNITS_DAYS:
        return std::int64_t{time} * 1440;
    default:
        return time;
    }
}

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
