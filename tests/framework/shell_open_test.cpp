#include "framework/shell_open.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct OpenCase {
    const char* address;
    std::optional<std::string> opened;
};

TEST(ShellOpen, OnlyWebAndMailAddressesAreOpened)
{
    const OpenCase cases[] = {
        {"http://news.test/a?b=c", "http://news.test/a?b=c"},
        {"HTTPS://news.test/", "HTTPS://news.test/"},
        {"mailto:desk@news.test", "mailto:desk@news.test"},
        {"www.maker.test", "http://www.maker.test"},
        {"maker.test/about", "http://maker.test/about"},
        {"localhost:8080/x", "http://localhost:8080/x"},
        {"file:///etc/passwd", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
        {"ftp://files.test/a", std::nullopt},
        {"/etc/passwd", std::nullopt},
        {"./run.sh", std::nullopt},
        {"-x", std::nullopt},
        {"--help", std::nullopt},
        {"host..test", std::nullopt},
        {"host:", std::nullopt},
        {"two words", std::nullopt},
        {"", std::nullopt},
    };
    for (const OpenCase& c : cases)
        EXPECT_EQ(OpenableAddress(c.address), c.opened) << "address \"" << c.address << "\"";
}

TEST(ShellOpen, HandsTheAddressToTheHandlerOnlyWhenItIsOpenable)
{
    std::vector<std::string> handed;
    const OpenHandler previous = SetOpenHandler([&](const std::string& address) {
        handed.push_back(address);
        return false;
    });
    EXPECT_FALSE(ShellOpen("file:///etc/passwd"));
    EXPECT_FALSE(ShellOpen("maker.test")) << "the handler's failure is the result";
    SetOpenHandler([&](const std::string& address) {
        handed.push_back(address);
        return true;
    });
    EXPECT_TRUE(ShellOpen("https://news.test/"));
    SetOpenHandler(previous);
    EXPECT_EQ(handed, (std::vector<std::string>{"http://maker.test", "https://news.test/"}));
}

}  // namespace
