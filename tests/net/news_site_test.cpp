/*
 * Checks that the site addresses come from the built-in root and that HostOf reduces an address to
 * its host.
 */
#include "builtin_settings.h"
#include "net/news_site.h"

#include <gtest/gtest.h>

namespace {

TEST(NewsSiteTest, TheFrontPageIsTheBuiltInRootWithoutItsTrailingSlash)
{
    EXPECT_EQ(SiteBaseUrl(), builtin::kSiteBaseUrl);
    EXPECT_EQ(FrontPageUrl() + "/", SiteBaseUrl());
}

TEST(NewsSiteTest, TheHostIsTheAddressWithoutSchemePortAndPath)
{
    // Case is lowered, a user name before "@" is dropped, and text that is no address gives an
    // empty host.
    const struct {
        const char* url;
        const char* host;
    } cases[] = {
        {"http://news.example", "news.example"},
        {"https://News.Example:8080/front?x=1", "news.example"},
        {"http://user@127.0.0.1:4000/", "127.0.0.1"},
        {"not an address", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(HostOf(c.url), c.host);
    }
}

}  // namespace
