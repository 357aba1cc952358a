#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

// One content filter: links whose headline (type 0) or url (type 1)
// equals `value`, byte for byte, are removed from the current list.
struct FilterItem {
    std::int32_t type = 0;
    std::string value;
};

enum FilterType : std::int32_t { FILTER_HEADLINE = 0, FILTER_URL = 1 };

// Ordered, duplicates allowed, never sorted.
using CFilterArray = std::vector<FilterItem>;

// Units of ArchiveTime and RefreshTime.
enum TimeUnits : std::int32_t { UNITS_MINUTES = 0, UNITS_HOURS = 1, UNITS_DAYS = 2 };

// `time` counted in `units`, in minutes, for an option whose units go up to
// `largest`: any unit beyond it, or none of the three, counts as minutes.
std::int64_t MinutesIn(std::int32_t time, std::int32_t units, TimeUnits largest);

// The process-wide options record. Integer options are written by the main
// thread and read by the workers without a lock, each as one whole 32-bit
// value; Filters is touched only under FilterListLock; LatestVersion and
// DownloadURL belong to the background worker.
struct CAppOptions {
    std::atomic<std::int32_t> ArchiveTime{0};
    std::atomic<std::int32_t> RefreshTime{0};
    std::atomic<std::int32_t> ArchiveUnits{0};
    std::atomic<std::int32_t> RefreshUnits{0};
    std::atomic<std::int32_t> AutoArchive{0};
    std::atomic<std::int32_t> MinToTray{0};
    std::atomic<std::int32_t> ArchiveImediate{0};
    CFilterArray Filters;
    std::atomic<std::int32_t> WindowX{0};
    std::atomic<std::int32_t> WindowY{0};
    std::string LatestVersion;
    std::string DownloadURL;

    // The defaults of the persisted options; WindowX/WindowY keep their value.
    void SetDefaults();
};

extern CAppOptions AppOptions;
extern std::mutex FilterListLock;
