#include "model/settings_file.h"

#include "framework/system_call.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t kWindowPositionChars = 6;
constexpr std::size_t kReadChunk = 64 * 1024;

// White space as the C locale knows it, independent of the process locale.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading white space, an optional sign, then the digits up to the first other
// character; no digits give 0. A number beyond 32 bits saturates at the
// nearer limit, as strtol does with a 32-bit long.
std::int32_t DecimalNumber(std::string_view text)
{
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

    std::size_t pos = 0;
    while (pos < text.size() && IsSpace(text[pos]))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Capping one past the 32-bit range keeps the sum from overflowing however
    // many digits follow, and still saturates at the right limit.
    std::int64_t magnitude = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos)
        magnitude = std::min(magnitude * 10 + (text[pos] - '0'), kMax + 1);
    return static_cast<std::int32_t>(std::clamp(negative ? -magnitude : magnitude, kMin, kMax));
}

std::int32_t Flag(std::string_view value)
{
    return value == "0" ? 0 : 1;
}

std::int32_t Units(std::string_view value)
{
    if (value == "0")
        return UNITS_MINUTES;
    if (value == "1")
        return UNITS_HOURS;
    return UNITS_DAYS;
}

std::int32_t Read(SettingValue kind, std::string_view value)
{
    switch (kind) {
    case SettingValue::Flag:
        return Flag(value);
    case SettingValue::Number:
        return DecimalNumber(value);
    case SettingValue::Units:
        return Units(value);
    case SettingValue::WindowPosition:
        return DecimalNumber(value.substr(0, kWindowPositionChars));
    }
    return 0;
}

// Applies lines one by one, carrying the filter type announced by the last
// FilterType line over to the FilterValue lines that follow it.
class SettingsApplier {
public:
    explicit SettingsApplier(CAppOptions& options) : m_options(options) {}

    // Applies every line of `text` that has a line end; returns the number of
    // bytes they take, so a caller reading in pieces can keep the rest.
    std::size_t ApplyCompleteLines(std::string_view text)
    {
        std::size_t start = 0;
        for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            ApplyLine(line);
            start = end + 1;
        }
        return start;
    }

    // Text after the last line end is a line too, unless there is none.
    void ApplyLastLine(std::string_view rest)
    {
        if (!rest.empty())
            ApplyLine(rest);
    }

private:
    void ApplyLine(std::string_view line)
    {
        const auto equals = line.find('=');
        // A line without '=' has an empty key, which matches nothing.
        if (equals == std::string_view::npos)
            return;
        const std::string_view key = line.substr(0, equals);
        const std::string_view value = line.substr(equals + 1);

        if (key == kFilterTypeKey) {
            m_pendingFilterType = Flag(value) == 0 ? FILTER_HEADLINE : FILTER_URL;
            return;
        }
        if (key == kFilterValueKey) {
            m_options.Filters.push_back(FilterItem{m_pendingFilterType, std::string(value)});
            return;
        }
        for (const SettingKey& setting : kSettingKeys) {
            if (key == setting.name) {
                m_options.*setting.option = Read(setting.value, value);
                return;
            }
        }
    }

    CAppOptions& m_options;
    // Only a hand-edited file has a FilterValue before any FilterType; such a
    // filter gets the type a fresh filter starts with: headline.
    std::int32_t m_pendingFilterType = FILTER_HEADLINE;
};

void AppendLine(std::string& text, std::string_view key, std::string_view value)
{
    text += key;
    text += '=';
    text += value;
    text += "\r\n";
}

void AppendLine(std::string& text, std::string_view key, std::int32_t value)
{
    AppendLine(text, key, std::to_string(value));
}

}  // namespace

void ApplySettingsText(std::string_view text, CAppOptions& options)
{
    SettingsApplier applier(options);
    const std::size_t used = applier.ApplyCompleteLines(text);
    applier.ApplyLastLine(text.substr(used));
}

std::string FormatSettings(const CAppOptions& options)
{
    std::string text;
    for (const SettingKey& setting : kSettingKeys)
        AppendLine(text, setting.name, (options.*setting.option).load());
    for (const FilterItem& filter : options.Filters) {
        AppendLine(text, kFilterTypeKey, filter.type);
        AppendLine(text, kFilterValueKey, filter.value);
    }
    return text;
}

std::error_code LoadSettingsFile(const std::string& path, CAppOptions& options, const SettingsReadFunction& read)
{
    std::error_code opened;
    const int fd = OpenForLoading(path, opened);
    if (fd < 0)
        return opened;

    SettingsApplier applier(options);
    std::error_code error;
    try {
        std::vector<char> chunk(kReadChunk);
        std::string unfinished;  // bytes after the last line end seen so far
        for (;;) {
            const ssize_t got = RetryOnInterrupt(
                [&] { return read ? read(fd, chunk.data(), chunk.size()) : ::read(fd, chunk.data(), chunk.size()); });
            if (got < 0) {
                error = LastError();
                break;
            }
            if (got == 0) {
                applier.ApplyLastLine(unfinished);
                break;
            }
            const auto size = static_cast<std::size_t>(got);
            unfinished.append(chunk.data(), size);
            // Rescanning only when a line end arrived keeps a long line linear.
            if (std::memchr(chunk.data(), '\n', size))
                unfinished.erase(0, applier.ApplyCompleteLines(unfinished));
        }
    } catch (const std::bad_alloc&) {
        error = std::make_error_code(std::errc::not_enough_memory);
    }
    ::close(fd);
    return error;
}

std::error_code SaveSettingsFile(const std::string& path, const CAppOptions& options, const WriteFunction& write)
{
    try {
        return WriteFileAtomically(path, FormatSettings(options), write);
    } catch (const std::bad_alloc&) {
        return std::make_error_code(std::errc::not_enough_memory);
    }
}
