/*
 * Checks the form in which addresses and host names are shown to the user. VisibleAddress replaces
 * control characters, direction marks and bytes that are not UTF-8 by readable escapes, and
 * shortens a long address in the middle to kVisibleAddressLength characters. The last test checks
 * that the open-failure and lock messages use the same form.
 */
#include "model/lock_question.h"
#include "model/open_failure.h"
#include "model/visible_address.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Characters, not bytes: "…" is one and an escape is as long as it shows.
std::size_t CharacterCount(const std::string& text)
{
    std::size_t count = 0;
    // Continuation bytes of UTF-8 have the form 10xxxxxx and are skipped. "…" is E2 80 A6: E2
    // counts, 80 and A6 do not, which gives one.
    for (const char byte : text)
        count += (static_cast<unsigned char>(byte) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

TEST(VisibleAddressTest, EscapesWhatWouldHideOrReorderTheAddress)
{
    const struct {
        std::string address;
        std::string shown;
    } cases[] = {
        {"https://n.test/a?b=1&c=<i>", "https://n.test/a?b=1&c=<i>"},
        {"http://n.test/\xe2\x80\xae"
         "fdp.exe",
         "http://n.test/\\u202Efdp.exe"},  // RLO
        {"http://n.test/\xe2\x81\xa7x\xe2\x81\xa9", "http://n.test/\\u2067x\\u2069"},
        {"http://n.test/\xe2\x80\x8f", "http://n.test/\\u200F"},  // RLM
        {"http://n.test/a\nb\tc\x7f", "http://n.test/a\\u000Ab\\u0009c\\u007F"},
        {"http://n.test/\xc2\x85\xe2\x80\xa8", "http://n.test/\\u0085\\u2028"},  // NEL, line separator
        {"http://n.test/caf\xc3\xa9/\xe2\x80\x94", "http://n.test/caf\xc3\xa9/\xe2\x80\x94"},
        {"http://n.test/\xff\xc3", "http://n.test/\\xFF\\xC3"},  // no UTF-8
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(VisibleAddress(c.address), c.shown);
    }
}

TEST(VisibleAddressTest, ALongAddressKeepsBothEndsAroundAnEllipsisWithinTheLimit)
{
    const std::string exact = "http://n.test/" + std::string(kVisibleAddressLength - 14, 'a');
    EXPECT_EQ(VisibleAddress(exact), exact);

    const std::string huge = "http://n.test/" + std::string(1 << 20, 'a') + "/end.html";
    const std::string shown = VisibleAddress(huge);
    EXPECT_EQ(CharacterCount(shown), kVisibleAddressLength);
    EXPECT_EQ(shown.substr(0, 14), "http://n.test/");
    EXPECT_EQ(shown.substr(shown.size() - 9), "/end.html");
    EXPECT_NE(shown.find("a\xe2\x80\xa6"
                         "a"),
              std::string::npos);

    // An escape is never cut in two, and each still counts as it shows.
    std::string escapes;
    for (int k = 0; k < 100; ++k)
        escapes += "\xe2\x80\xae";
    const std::string cutEscapes = VisibleAddress(escapes);
    EXPECT_LE(CharacterCount(cutEscapes), kVisibleAddressLength);
    const std::size_t ellipsis = cutEscapes.find("\xe2\x80\xa6");
    ASSERT_NE(ellipsis, std::string::npos);
    EXPECT_EQ(ellipsis % 6, 0U);
    EXPECT_EQ((cutEscapes.size() - ellipsis - 3) % 6, 0U);
}

TEST(VisibleAddressTest, MessagesShowTheAddressAndTheHostInTheirVisibleForm)
{
    const std::string rlo = "\xe2\x80\xae";
    EXPECT_EQ(OpenFailureText("http://n.test/" + rlo + "gpj.exe", "the handler refused it"),
              "Cannot open http://n.test/\\u202Egpj.exe: the handler refused it.");
    EXPECT_EQ(TakeOverLockQuestion("other" + rlo + "pc\n<b>x</b>", "/home/u/tw.lock"),
              "TidewickReporter seems to be running on the computer \"other\\u202Epc\\u000A<b>x</b>\", which holds "
              "the lock file /home/u/tw.lock. If it still runs there, both would write the same files.\n\n"
              "Start anyway?");
}

}  // namespace
