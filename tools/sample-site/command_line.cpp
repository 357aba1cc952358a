/*
 * Turns the program's arguments into the options the site runs with, or into a message saying why
 * they were refused. A single left-to-right pass overwrites defaults as flags come, so the later
 * of two conflicting flags wins. The first error or help request ends the pass at once, leaving
 * the options set so far in the result. Helpers for addresses and numbers return nothing on bad
 * input, and the loop supplies the wording of the error.
 */
#include "command_line.h"

#include "maker_pages.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstdint>
#include <limits>
#include <string_view>
#include <system_error>

namespace sample_site {
namespace {

// The site must never be reachable from another machine, so only loopback
// addresses are accepted; "localhost" is taken as 127.0.0.1 rather than
// resolved, because it may resolve to an IPv6 address first.
std::optional<std::string> loopbackAddress(std::string_view host)
{
    if (host == "localhost") {
        return "127.0.0.1";
    }
    // inet_pton needs a null-terminated string, which a string_view does not promise.
    const std::string address(host);
    in_addr parsed{};
    if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) {
        return std::nullopt;
    }
    const auto firstOctet = static_cast<unsigned char>(ntohl(parsed.s_addr) >> 24);
    if (firstOctet != 127) {
        return std::nullopt;
    }
    return address;
}

std::optional<int> parseNumber(std::string_view text, int maximum)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is not part of the number, so "80x" is caught
    // by comparing end with the end of the text. Empty text and values too big for an int come
    // back as an error.
    if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value > maximum) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments, int defaultPort, std::string_view demoInstaller)
{
    CommandLine result;
    result.options.port = defaultPort;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view flag = arguments[i];
        if (flag == "--help" || flag == "-h") {
            result.helpRequested = true;
            return result;
        }
        if (flag == "--offer-upgrade") {
            if (demoInstaller.empty()) {
                result.error = "--offer-upgrade needs the demo installer, which this build does not make";
                return result;
            }
            result.options.latestVersion = kOfferedVersion;
            result.options.installer = std::filesystem::path(demoInstaller);
            continue;
        }
        // Flags that stand alone must be handled above this check, because everything below it
        // consumes a value.
        if (i + 1 == arguments.size()) {
            result.error =
                flag.starts_with("--") ? std::string(flag) + " needs a value" : "unknown argument " + std::string(flag);
            return result;
        }
        // Moves i onto the value, so the loop's own step lands on the next flag. The value is
        // taken whatever it looks like: "--port --help" reports a bad port and shows no help.
        const std::string_view value = arguments[++i];
        if (flag == "--host") {
            const std::optional<std::string> address = loopbackAddress(value);
            if (!address) {
                result.error = "--host must be a loopback address such as 127.0.0.1, not " + std::string(value);
                return result;
            }
            result.options.host = *address;
        } else if (flag == "--port") {
            const std::optional<int> port = parseNumber(value, std::numeric_limits<std::uint16_t>::max());
            if (!port) {
                result.error = "--port must be a number from 0 to 65535";
                return result;
            }
            result.options.port = *port;
        } else if (flag == "--rotate-seconds") {
            const std::optional<int> seconds = parseNumber(value, std::numeric_limits<int>::max());
            if (!seconds) {
                result.error = "--rotate-seconds must be a whole number of seconds, 0 or more";
                return result;
            }
            result.options.rotateSeconds = *seconds;
        } else if (flag == "--latest-version") {
            if (!isAcceptableVersion(value)) {
                result.error = "--latest-version must be one line without '--', '<', '>' or '&'";
                return result;
            }
            result.options.latestVersion = value;
        } else if (flag == "--installer") {
            // Only the path is stored; the file is not opened or looked for here.
            result.options.installer = std::filesystem::path(value);
        } else {
            result.error = "unknown argument " + std::string(flag);
            return result;
        }
    }
    return result;
}

// Only the port default is passed in. The other defaults and version 1.1 are repeated here as
// text, so change them together with SiteOptions and kOfferedVersion.
std::string usageText(int defaultPort)
{
    return "usage: tidewick-sample-site [--host 127.0.0.1] [--port N] [--rotate-seconds N]\n"
           "                            [--latest-version V] [--installer FILE] [--offer-upgrade]\n"
           "  --host            loopback address to listen on (default 127.0.0.1)\n"
           "  --port            port to listen on; 0 picks a free one (default "
           + std::to_string(defaultPort)
           + ")\n"
             "  --rotate-seconds  a new headline every N seconds; 0 never (default 60)\n"
             "  --latest-version  version named on the maker's page (default 1.0)\n"
             "  --installer       file served as the installer, with FILE.minisig as its signature\n"
             "  --offer-upgrade   offer version 1.1 with this build's signed demo installer\n";
}

}  // namespace sample_site
