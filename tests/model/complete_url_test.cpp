#include "model/complete_url.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct UrlCase {
    const char* url;
    const char* completed;
};

TEST(CompleteUrl, AddressesAgainstAnHttpSite)
{
    const std::string base = "http://news.test/";
    const UrlCase cases[] = {
        {"/politics/story.htm", "http://news.test/politics/story.htm"},
        {"story.htm", "http://news.test/story.htm"},
        {"", "http://news.test/"},
        {"///deep/x", "http://deep/x"},
        {"//x/y", "http://x/y"},
        {"//", "http://"},
        {"http://other.test/a", "http://other.test/a"},
        {"HtTp://other.test/a", "HtTp://other.test/a"},
        {"https://other.test/a", "https://other.test/a"},
        {"HTTPS://other.test/a", "HTTPS://other.test/a"},
        {"mailto:desk@news.test", "mailto:desk@news.test"},
        {"MailTo:desk@news.test", "MailTo:desk@news.test"},
        // Only the start makes an address absolute.
        {"/go?to=http://other.test/", "http://news.test/go?to=http://other.test/"},
        {"story.htm#mailto:x", "http://news.test/story.htm#mailto:x"},
        {"http:/one-slash", "http://news.test/http:/one-slash"},
        {"ftp://files.test/a", "http://news.test/ftp://files.test/a"},
        {"javascript:void(0)", "http://news.test/javascript:void(0)"},
    };
    for (const UrlCase& c : cases)
        EXPECT_EQ(CompleteUrl(c.url, base), c.completed) << "url \"" << c.url << "\"";
}

TEST(CompleteUrl, SameSchemeLinksFollowTheSite)
{
    // The scheme comes from the base, so the same "//" link gives https here and http in the table
    // above.
    EXPECT_EQ(CompleteUrl("//cdn.test/a", "https://news.test/"), "https://cdn.test/a");
    EXPECT_EQ(CompleteUrl("/a", "https://news.test/"), "https://news.test/a");
}

}  // namespace
