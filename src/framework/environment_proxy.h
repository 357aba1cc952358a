#pragma once

#include <functional>
#include <string>
#include <string_view>

// The value of one environment variable; empty when it is unset or empty.
using EnvironmentLookup = std::function<std::string(const char* name)>;
std::string ProcessEnvironment(const char* name);

// The host of the proxy that libcurl takes from the environment for `url`,
// read as libcurl reads it: `<scheme>_proxy`, then its upper-case name
// (never HTTP_PROXY, which a CGI request may set), then all_proxy and
// ALL_PROXY; none when no_proxy (or NO_PROXY) names the url's host, a
// domain above it, or a network holding its address, or is "*". Only the
// host: whatever user name and password the proxy's address carries stay
// out of it. Empty when no proxy is used.
std::string EnvironmentProxyHost(std::string_view url, const EnvironmentLookup& environment = ProcessEnvironment);
