/*
 * Checks how CompleteUrl turns an address as written in a page into a full one, using the site's
 * base address, and when it leaves an address that already names a scheme alone. Tables of inputs
 * and expected results drive most of the tests. The last test switches the process's C locale to
 * Turkish through a guard object and runs OpenableAddress on the same addresses as well.
 */
#include "framework/shell_open.h"
#include "model/complete_url.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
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
    EXPECT_EQ(CompleteUrl("//cdn.test/a", "https://news.test/"), "https://cdn.test/a");
    EXPECT_EQ(CompleteUrl("/a", "https://news.test/"), "https://news.test/a");
}

// The process's C locale for one test. Qt's application object sets the
// user's, and the C library's tolower follows it.
class ScopedCLocale {
public:
    // The name is copied into a string before the body runs, because the next setlocale call may
    // overwrite the buffer the first one returned.
    explicit ScopedCLocale(const char* name) : m_before(std::setlocale(LC_ALL, nullptr))
    {
        m_set = std::setlocale(LC_ALL, name) != nullptr;
    }
    // A failed setlocale leaves the locale as it was, so restoring does no harm then either.
    ~ScopedCLocale() { std::setlocale(LC_ALL, m_before.c_str()); }
    bool Set() const { return m_set; }

private:
    std::string m_before;
    bool m_set = false;
};

TEST(CompleteUrl, SchemesAreKnownInAnyCaseUnderTurkishCaseRules)
{
    // In Turkish "I" lowers to a dotless "ı", so locale rules miss "MAILTO".
    const ScopedCLocale turkish("tr_TR.UTF-8");
    ASSERT_TRUE(turkish.Set()) << "no tr_TR.UTF-8 locale: scripts/setup makes it";
    const UrlCase cases[] = {
        {"MAILTO:desk@news.test", "MAILTO:desk@news.test"},
        {"MAILTO:desk@news.test?SUBJECT=Hi&ATTACH=x", "MAILTO:desk@news.test?SUBJECT=Hi"},
        {"HTTP://INFO.test/", "HTTP://INFO.test/"},
        {"Https://news.test/a", "Https://news.test/a"},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        // The expected value is the input, not c.completed: CompleteUrl keeps the ATTACH field,
        // while OpenableAddress cuts it from the mailto address.
        EXPECT_EQ(CompleteUrl(c.url, "http://news.test/"), c.url);
        EXPECT_EQ(OpenableAddress(c.url), std::optional<std::string>(c.completed));
    }
}

}  // namespace
