#include "framework/shell_open.h"

#include "framework/ascii_case.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <algorithm>
#include <array>
#include <chrono>
#include <mutex>
#include <utility>

namespace {

std::mutex& HandlerLock()
{
    static std::mutex lock;
    return lock;
}

OpenHandler& Handler()
{
    static OpenHandler handler;
    return handler;
}

bool HasControlCharacter(std::string_view address)
{
    return std::any_of(address.begin(), address.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// A mail link keeps only the fields that a mail program shows the user in
// the message it prepares; others, such as "attach" or "bcc", have made mail
// programs attach local files or send copies unseen.
std::string KeepShownMailFields(std::string_view address)
{
    address = address.substr(0, address.find('#'));
    const auto question = address.find('?');
    std::string kept(address.substr(0, question));
    if (question == std::string_view::npos)
        return kept;
    char separator = '?';
    std::string_view fields = address.substr(question + 1);
    while (true) {
        const auto ampersand = fields.find('&');
        const std::string_view field = fields.substr(0, ampersand);
        const std::string name = AsciiLowered(field.substr(0, field.find('=')));
        if (name == "subject" || name == "cc" || name == "body") {
            kept += separator;
            kept += field;
            separator = '&';
        }
        if (ampersand == std::string_view::npos)
            return kept;
        fields.remove_prefix(ampersand + 1);
    }
}

// Long enough for xdg-open to find no handler or have it fail, short
// enough that an opened link reaches the archive at about the usual pass.
constexpr std::chrono::milliseconds kOpenerGrace{3000};

// Runs `report` on the main thread, later, whatever the calling thread.
void ReportLater(OpenReport report, OpenOutcome outcome)
{
    if (!report)
        return;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        report(outcome);
        return;
    }
    QMetaObject::invokeMethod(
        application, [report = std::move(report), outcome = std::move(outcome)] { report(outcome); },
        Qt::QueuedConnection);
}

// The watcher's record arrives within the grace time; the main thread's
// loop waits for it, so no thread blocks on the opener.
void WatchOnMainThread(OpenerWatch watch, OpenReport report)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        const OpenOutcome outcome = ReadOpenerOutcome(watch);
        if (report)
            report(outcome);
        return;
    }
    QMetaObject::invokeMethod(
        application,
        [watch, report = std::move(report)]() mutable {
            // Owned by the application until its record has come.
            auto* notifier = new QSocketNotifier(watch.fd, QSocketNotifier::Read, QCoreApplication::instance());
            QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                             [notifier, watch, report = std::move(report)] {
                                 notifier->setEnabled(false);
                                 notifier->deleteLater();
                                 const OpenOutcome outcome = ReadOpenerOutcome(watch);
                                 if (report)
                                     report(outcome);
                             });
        },
        Qt::QueuedConnection);
}

// Starts the opener or the test's handler; false with the outcome reported
// when nothing could be started.
bool StartOpening(std::string_view address, OpenReport report)
{
    const auto openable = OpenableAddress(address);
    if (!openable) {
        ReportLater(std::move(report),
                    {false, HasControlCharacter(address)
                                ? QT_TRANSLATE_NOOP("FailureReason", "the address holds a control character")
                                : QT_TRANSLATE_NOOP("FailureReason", "only web and mail addresses are opened")});
        return false;
    }
    OpenHandler handler;
    {
        std::lock_guard lock(HandlerLock());
        handler = Handler();
    }
    if (handler) {
        const bool opened = handler(*openable);
        ReportLater(std::move(report),
                    {opened, opened ? std::string() : QT_TRANSLATE_NOOP("FailureReason", "the handler refused it")});
        return opened;
    }
    OpenOutcome failure;
    const auto watch = StartOpener("xdg-open", *openable, kOpenerGrace, failure);
    if (!watch) {
        ReportLater(std::move(report), std::move(failure));
        return false;
    }
    WatchOnMainThread(*watch, std::move(report));
    return true;
}

// The scheme in front of the first ':' when there is a well-formed one.
std::optional<std::string> SchemeOf(std::string_view address)
{
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !IsAsciiLetter(address[0]))
        return std::nullopt;
    const std::string_view scheme = address.substr(0, colon);
    const bool wellFormed = std::all_of(scheme.begin(), scheme.end(), [](char c) {
        return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.';
    });
    if (!wellFormed)
        return std::nullopt;
    return AsciiLowered(scheme);
}

// Dot-separated labels of letters, digits, hyphens (not first) and bytes
// of non-ASCII names, then an optional ":port", then nothing or a path,
// query or fragment.
bool IsBareHost(std::string_view address)
{
    std::size_t i = 0;
    bool labelStart = true;
    while (i < address.size()) {
        const char c = address[i];
        const bool nameByte = IsAsciiLetter(c) || IsAsciiDigit(c) || static_cast<unsigned char>(c) >= 0x80;
        if (nameByte || (c == '-' && !labelStart)) {
            labelStart = false;
        } else if (c == '.' && !labelStart) {
            labelStart = true;
        } else {
            break;
        }
        ++i;
    }
    if (i == 0 || labelStart)
        return false;
    if (i < address.size() && address[i] == ':') {
        const std::size_t portStart = ++i;
        while (i < address.size() && IsAsciiDigit(address[i]))
            ++i;
        if (i == portStart)
            return false;
    }
    return i == address.size() || address[i] == '/' || address[i] == '?' || address[i] == '#';
}

}  // namespace

std::optional<std::string> OpenableAddress(std::string_view address)
{
    static constexpr std::array<std::string_view, 3> kOpenedSchemes{"http", "https", "mailto"};
    // A line break or other control byte would reach the handler's own
    // parsing (desktop entries, command lines) unescaped.
    if (HasControlCharacter(address))
        return std::nullopt;
    if (IsBareHost(address))
        return "http://" + std::string(address);
    if (const auto scheme = SchemeOf(address)) {
        if (*scheme == "mailto")
            return KeepShownMailFields(address);
        if (std::find(kOpenedSchemes.begin(), kOpenedSchemes.end(), *scheme) != kOpenedSchemes.end())
            return std::string(address);
    }
    return std::nullopt;
}

bool ShellOpen(std::string_view address)
{
    return StartOpening(address, {});
}

void ShellOpen(std::string_view address, OpenReport report)
{
    StartOpening(address, std::move(report));
}

OpenHandler SetOpenHandler(OpenHandler handler)
{
    std::lock_guard lock(HandlerLock());
    return std::exchange(Handler(), std::move(handler));
}
