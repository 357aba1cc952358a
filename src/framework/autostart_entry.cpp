/*
 * Builds the text of a desktop entry that starts a program at login, stores it, removes it, and
 * tells whether one already there is switched on. A command passes through three layers on its way
 * out: quoting for each argument, doubling of percent signs, and the escaping of string values.
 * Their order matters, because readers undo them from the outside in. Reading back does not parse
 * the command; it looks only for the keys that switch an entry off.
 */
#include "framework/autostart_entry.h"

#include "framework/atomic_file.h"
#include "framework/program_dir.h"
#include "framework/system_call.h"
#include "framework/unique_fd.h"

#include <QByteArrayView>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The characters an unquoted Exec argument may not hold, and the carriage
// return, which some readers take for a separator too.
constexpr std::string_view kReserved = " \t\n\r\"'\\><~|&;$*?#()`";
// Inside quotes these stand for themselves only behind a backslash.
constexpr std::string_view kEscapedInQuotes = "\"`$\\";

bool IsUtf8(std::string_view text)
{
    // Stateless: a sequence cut short at the end is an error too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works lazily: the conversion to QString is what runs it, so hasError() has
    // nothing to report before this line.
    const QString decoded = decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    return !decoder.hasError();
}

bool IsWritable(std::string_view text)
{
    // The byte is compared unsigned. Where char is signed, the bytes of a multi-byte UTF-8
    // character are negative and would otherwise pass for control characters.
    const bool control = std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\n' && c != '\r') || byte == 0x7f;
    });
    return !control && IsUtf8(text);
}

std::string QuotedArgument(std::string_view argument)
{
    // An empty argument must be quoted too, as "", or it would vanish between two spaces and shift
    // the arguments after it. Plain text stays bare, while a b becomes "a b" and $x becomes "\$x".
    if (!argument.empty() && argument.find_first_of(kReserved) == std::string_view::npos)
        return std::string(argument);
    std::string quoted = "\"";
    for (const char c : argument) {
        if (kEscapedInQuotes.find(c) != std::string_view::npos)
            quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// A string value as a desktop entry stores it. Readers undo this before
// they read the Exec quoting, so a backslash of the quoting is doubled
// again here.
std::string EscapedValue(std::string_view value)
{
    // Works on a single pass over the input, so a backslash added here is not escaped again. The
    // quoted argument "\$x" is stored as "\\$x".
    std::string escaped;
    for (const char c : value) {
        switch (c) {
        case '\\':
            escaped += "\\\\";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r";
    const auto first = text.find_first_not_of(kSpace);
    // Text of nothing but blanks must end here: substr with npos as its start would throw.
    // Otherwise the result is a view into the caller's text and lives no longer than that.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::string AutostartEntryPath(const BaseDirectoryEnvironment& environment, std::string_view id)
{
    const std::string home = ConfigurationHome(environment);
    // Nothing is put between the two parts, so the base directory has to end in a slash.
    return home.empty() ? std::string{} : home + "autostart/" + std::string(id) + ".desktop";
}

std::optional<std::string> ExecValue(const std::vector<std::string>& command)
{
    std::string line;
    for (const std::string& argument : command) {
        if (!IsWritable(argument))
            return std::nullopt;
        // Even an empty argument leaves two quotes in the line, so it is empty only before the
        // first argument and no separator is lost.
        if (!line.empty())
            line += ' ';
        // Doubled after quoting, since a percent sign alone calls for no quotes: 100% becomes
        // 100%%.
        for (const char c : QuotedArgument(argument))
            line += c == '%' ? std::string_view("%%") : std::string_view(&c, 1);
    }
    return EscapedValue(line);
}

std::optional<std::string> AutostartEntryText(const AutostartEntry& entry)
{
    const std::optional<std::string> exec = ExecValue(entry.command);
    // An empty command gives an empty Exec value rather than none, so it needs a test of its own.
    if (!exec || entry.command.empty())
        return std::nullopt;
    // Escaping turns a line feed in the name into \n, so a value cannot break off its line and
    // begin another key.
    std::string text = "[Desktop Entry]\nType=Application\nName=" + EscapedValue(entry.name) + '\n';
    if (!entry.comment.empty())
        text += "Comment=" + EscapedValue(entry.comment) + '\n';
    text += "Exec=" + *exec + '\n';
    if (!entry.icon.empty())
        text += "Icon=" + EscapedValue(entry.icon) + '\n';
    // A program started at login has no window to wait for, so the desktop
    // shows no busy pointer for it.
    text += "Terminal=false\nStartupNotify=false\n";
    return text;
}

bool AutostartEntryEnabled(std::string_view text)
{
    // Keys count only inside the main group; the same key in a group for an action, or before the
    // first group, is passed over.
    bool inMainGroup = false;
    while (!text.empty()) {
        const auto end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // The last line may lack its line feed; then the whole rest is consumed, which ends the
        // loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.starts_with('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        const auto equals = line.find('=');
        if (!inMainGroup || equals == std::string_view::npos)
            continue;
        const std::string_view key = Trimmed(line.substr(0, equals));
        const std::string_view value = Trimmed(line.substr(equals + 1));
        // Either key is enough, and the first match decides: a later Hidden=false does not switch
        // the entry on again. Blanks around the equals sign are already gone, but the values are
        // compared exactly, case included.
        if ((key == "Hidden" && value == "true") || (key == "X-GNOME-Autostart-enabled" && value == "false"))
            return false;
    }
    return true;
}

bool AutostartEntryOn(const std::string& path)
{
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) {
        // lstat looks at the link itself, so a symbolic link whose target is gone still counts as
        // an entry that is there.
        struct stat status {};
        return ::lstat(path.c_str(), &status) == 0;
    }
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = RetryOnInterrupt([&] { return ::read(file.Get(), buffer, sizeof buffer); })) != 0;) {
        // Something there that is no file to read: a directory, say.
        if (got < 0)
            return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    // An empty file names no switch and therefore counts as on.
    return AutostartEntryEnabled(text);
}

std::error_code WriteAutostartEntry(const std::string& path, std::string_view text)
{
    // The directories come first because the atomic writer makes its temporary file beside `path`
    // and fails where there is no directory.
    if (const std::error_code error = CreatePrivateDirectories(DirectoryWithSlash(path)))
        return error;
    return WriteFileAtomically(path, text);
}

std::error_code RemoveAutostartEntry(const std::string& path)
{
    // Success and a missing entry end alike, so removal can be repeated. Of a symbolic link,
    // unlink removes the link and leaves its target.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT)
        return {};
    return LastError();
}
