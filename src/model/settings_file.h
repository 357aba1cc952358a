#pragma once

#include "common/app_options.h"
#include "framework/atomic_file.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <system_error>

// The settings file: Key=value lines holding the nine persisted options and
// the content filters. These functions never show anything; the caller holds
// FilterListLock and decides whether a failure is worth a message box.

// How the value of an option key is read.
enum class SettingValue {
    Flag,            // "0" is 0, anything else 1
    Number,          // a decimal number, saturating at the 32-bit limits
    Units,           // "0" minutes, "1" hours, anything else days
    WindowPosition,  // a decimal number read from its first six characters
};

// One of the nine option keys: its name in the file, the option it holds
// and how its value is read.
struct SettingKey {
    std::string_view name;
    std::atomic<std::int32_t> CAppOptions::*option;
    SettingValue value;
};

// The nine option keys, in the order the file holds them.
inline constexpr std::array<SettingKey, 9> kSettingKeys{{
    {"ArchiveImediate", &CAppOptions::ArchiveImediate, SettingValue::Flag},
    {"ArchiveTime", &CAppOptions::ArchiveTime, SettingValue::Number},
    {"ArchiveUnits", &CAppOptions::ArchiveUnits, SettingValue::Units},
    {"AutoArchive", &CAppOptions::AutoArchive, SettingValue::Flag},
    {"MinToTray", &CAppOptions::MinToTray, SettingValue::Flag},
    {"RefreshTime", &CAppOptions::RefreshTime, SettingValue::Number},
    {"RefreshUnits", &CAppOptions::RefreshUnits, SettingValue::Units},
    {"WindowX", &CAppOptions::WindowX, SettingValue::WindowPosition},
    {"WindowY", &CAppOptions::WindowY, SettingValue::WindowPosition},
}};

// The keys of a content filter: a FilterType line, then its FilterValue.
inline constexpr std::string_view kFilterTypeKey = "FilterType";
inline constexpr std::string_view kFilterValueKey = "FilterValue";

// Reads from an open descriptor; returns bytes read, 0 at the end, or -1 with
// errno set. Replaceable so tests can make the disk fail part-way.
using SettingsReadFunction = std::function<ssize_t(int fd, void* data, std::size_t size)>;

// Applies every line of `text` in order: a known key sets its option (the
// last occurrence wins), each FilterValue line appends a filter. Unknown keys
// and lines without '=' are ignored; nothing in the text is an error.
void ApplySettingsText(std::string_view text, CAppOptions& options);

// The file exactly as written: the nine option lines, then a FilterType and a
// FilterValue line per filter, each ending in CR LF.
std::string FormatSettings(const CAppOptions& options);

// Applies the file at `path` to `options`, whose filter list is empty. A
// missing file is created empty and is no error; one that cannot be created
// gives no_such_file_or_directory. An existing file is never shortened. On a
// read error the complete lines read so far stay applied and the error is
// returned.
std::error_code LoadSettingsFile(const std::string& path, CAppOptions& options, const SettingsReadFunction& read = {});

// Replaces the file at `path` with FormatSettings(options); a failed save
// leaves the previous file whole.
std::error_code SaveSettingsFile(const std::string& path, const CAppOptions& options, const WriteFunction& write = {});
