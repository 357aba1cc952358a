#include "framework/environment_proxy.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(EnvironmentProxyHostTest, FindsTheProxyAsLibcurlDoesAndGivesOnlyItsHost)
{
    using Environment = std::map<std::string, std::string>;
    const struct {
        const char* name;
        const char* url;
        Environment environment;
        const char* host;
    } cases[] = {
        {"none", "http://news.test/", {}, ""},
        {"http_proxy", "http://news.test/", {{"http_proxy", "http://proxy.test:3128"}}, "proxy.test"},
        {"never HTTP_PROXY", "http://news.test/", {{"HTTP_PROXY", "http://proxy.test:3128"}}, ""},
        {"HTTPS_PROXY for https", "https://news.test/", {{"HTTPS_PROXY", "proxy.test:3128"}}, "proxy.test"},
        {"the lower-case name first",
         "https://news.test/",
         {{"https_proxy", "low.test"}, {"HTTPS_PROXY", "up.test"}},
         "low.test"},
        {"all_proxy when the scheme has none",
         "https://news.test/",
         {{"http_proxy", "http.test"}, {"all_proxy", "all.test"}},
         "all.test"},
        {"ALL_PROXY last", "http://news.test/", {{"ALL_PROXY", "socks5h://all.test:1080"}}, "all.test"},
        {"the scheme in any case", "HTTP://news.test/", {{"http_proxy", "proxy.test"}}, "proxy.test"},
        {"no user or password",
         "http://news.test/",
         {{"http_proxy", "http://tw:p%40ss@proxy.test:8080/"}},
         "proxy.test"},
        {"a bracketed address", "http://news.test/", {{"http_proxy", "http://u:p@[::1]:3128"}}, "::1"},
        {"no_proxy names the host",
         "http://news.test/",
         {{"http_proxy", "proxy.test"}, {"no_proxy", "other.test, news.test"}},
         ""},
        {"no_proxy in another case",
         "http://NEWS.test./",
         {{"http_proxy", "proxy.test"}, {"no_proxy", "news.TEST"}},
         ""},
        {"a domain above the host",
         "http://www.news.test/",
         {{"http_proxy", "proxy.test"}, {"no_proxy", ".news.test"}},
         ""},
        {"only whole labels",
         "http://badnews.test/",
         {{"http_proxy", "proxy.test"}, {"no_proxy", "news.test"}},
         "proxy.test"},
        {"NO_PROXY without no_proxy",
         "http://news.test/",
         {{"http_proxy", "proxy.test"}, {"NO_PROXY", "news.test"}},
         ""},
        {"everything", "http://news.test/", {{"http_proxy", "proxy.test"}, {"no_proxy", "*"}}, ""},
        {"an address", "http://127.0.0.1:8080/", {{"http_proxy", "proxy.test"}, {"no_proxy", "127.0.0.1"}}, ""},
        {"a network holding the address",
         "http://127.0.0.1/",
         {{"http_proxy", "proxy.test"}, {"no_proxy", "127.0.0.0/8"}},
         ""},
        {"a network that does not",
         "http://10.1.2.3/",
         {{"http_proxy", "proxy.test"}, {"no_proxy", "10.0.0.0/16"}},
         "proxy.test"},
        {"an IPv6 address", "http://[::1]:8080/", {{"http_proxy", "proxy.test"}, {"no_proxy", "::1"}}, ""},
        {"the user part of the site is no host",
         "http://news.test@evil.test/",
         {{"http_proxy", "proxy.test"}, {"no_proxy", "news.test"}},
         "proxy.test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lookup = [&](const char* name) {
            const auto found = c.environment.find(name);
            return found == c.environment.end() ? std::string() : found->second;
        };
        EXPECT_EQ(EnvironmentProxyHost(c.url, lookup), c.host);
    }
}

}  // namespace
