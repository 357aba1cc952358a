#include "framework/environment_proxy.h"

#include "framework/ascii_case.h"

#include <arpa/inet.h>

#include <array>
#include <cstdlib>

namespace {

// "host" out of "scheme://user:password@host:port/path", "host:port" or
// "[::1]:port"; without the brackets.
std::string_view HostOf(std::string_view address)
{
    if (const auto separator = address.find("://"); separator != std::string_view::npos)
        address.remove_prefix(separator + 3);
    address = address.substr(0, address.find_first_of("/?#"));
    if (const auto at = address.rfind('@'); at != std::string_view::npos)
        address.remove_prefix(at + 1);
    if (address.starts_with('[')) {
        const auto close = address.find(']');
        return close == std::string_view::npos ? std::string_view() : address.substr(1, close - 1);
    }
    return address.substr(0, address.find(':'));
}

std::string_view WithoutTrailingDot(std::string_view name)
{
    if (name.ends_with('.'))
        name.remove_suffix(1);
    return name;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return AsciiLowered(a) == AsciiLowered(b);
}

// An address of either family in network order; `size` 0 when `text` is none.
struct Address {
    std::array<unsigned char, 16> bytes{};
    std::size_t size = 0;
};

Address ParseAddress(std::string_view text)
{
    Address address;
    const std::string copy(text);
    if (inet_pton(AF_INET, copy.c_str(), address.bytes.data()) == 1)
        address.size = 4;
    else if (inet_pton(AF_INET6, copy.c_str(), address.bytes.data()) == 1)
        address.size = 16;
    return address;
}

// "10.0.0.0/8" or a single address holds `host`.
bool NetworkHolds(std::string_view entry, const Address& host)
{
    const auto slash = entry.find('/');
    const Address network = ParseAddress(entry.substr(0, slash));
    if (network.size != host.size)
        return false;
    std::size_t bits = host.size * 8;
    if (slash != std::string_view::npos) {
        const std::string length(entry.substr(slash + 1));
        char* end = nullptr;
        const unsigned long parsed = std::strtoul(length.c_str(), &end, 10);
        if (length.empty() || *end != '\0' || parsed > bits)
            return false;
        bits = parsed;
    }
    for (std::size_t i = 0; i < host.size && bits > 0; ++i) {
        const std::size_t taken = bits >= 8 ? 8 : bits;
        const auto mask = static_cast<unsigned char>(0xff << (8 - taken));
        if ((network.bytes[i] & mask) != (host.bytes[i] & mask))
            return false;
        bits -= taken;
    }
    return true;
}

// Entries are separated by commas or spaces; a leading dot changes nothing.
bool NoProxyNames(std::string_view noProxy, std::string_view host)
{
    host = WithoutTrailingDot(host);
    const Address hostAddress = ParseAddress(host);
    while (!noProxy.empty()) {
        const auto start = noProxy.find_first_not_of(", \t");
        if (start == std::string_view::npos)
            break;
        noProxy.remove_prefix(start);
        const auto end = noProxy.find_first_of(", \t");
        std::string_view entry = noProxy.substr(0, end);
        noProxy.remove_prefix(entry.size());
        if (entry == "*")
            return true;
        if (hostAddress.size != 0) {
            if (NetworkHolds(entry, hostAddress))
                return true;
            continue;
        }
        if (entry.starts_with('.'))
            entry.remove_prefix(1);
        entry = WithoutTrailingDot(entry);
        if (entry.empty())
            continue;
        if (EqualsNoCase(entry, host))
            return true;
        if (host.size() > entry.size() && host[host.size() - entry.size() - 1] == '.'
            && EqualsNoCase(entry, host.substr(host.size() - entry.size())))
            return true;
    }
    return false;
}

}  // namespace

std::string ProcessEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string EnvironmentProxyHost(std::string_view url, const EnvironmentLookup& environment)
{
    const auto separator = url.find("://");
    if (separator == std::string_view::npos)
        return {};
    const std::string scheme = AsciiLowered(url.substr(0, separator));
    const std::string lowerName = scheme + "_proxy";
    std::string proxy = environment(lowerName.c_str());
    if (proxy.empty() && scheme != "http")
        proxy = environment(AsciiUppered(lowerName).c_str());
    if (proxy.empty())
        proxy = environment("all_proxy");
    if (proxy.empty())
        proxy = environment("ALL_PROXY");
    if (proxy.empty())
        return {};
    std::string noProxy = environment("no_proxy");
    if (noProxy.empty())
        noProxy = environment("NO_PROXY");
    if (NoProxyNames(noProxy, HostOf(url)))
        return {};
    return std::string(HostOf(proxy));
}
