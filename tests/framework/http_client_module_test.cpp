#include "framework/http_client_module.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HttpClientModulePathsTest, ThePrivateLibraryDirectoryFirstThenBesideTheProgram)
{
    const std::vector<std::string> paths = HttpClientModulePaths("/opt/tw/bin/");
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_TRUE(paths[0].starts_with("/opt/tw/bin/../")) << paths[0];
    EXPECT_TRUE(paths[0].ends_with("/TidewickReporter/tidewick-http.so")) << paths[0];
    EXPECT_EQ(paths[1], "/opt/tw/bin/tidewick-http.so");
    // A bare name would have the system's loader search its library path.
    EXPECT_TRUE(HttpClientModulePaths("").empty());
}

TEST(LoadHttpClientModuleTest, TakesOnlyAModuleOfThisBuild)
{
    const TempDir dir;
    dir.Write("text.so", "not a library\n");
    const std::string missing = dir.File("tidewick-http.so");
    const std::string text = dir.File("text.so");
    const struct {
        const char* name;
        std::vector<std::string> paths;
        bool taken;
        const char* reason;
        std::string detailStart;
    } cases[] = {
        {"this build's module", {HTTP_CLIENT_MODULE}, true, "", ""},
        {"the first that exists", {missing, HTTP_CLIENT_MODULE}, true, "", ""},
        {"none there", {missing}, false, "download component missing", "no tidewick-http.so at " + missing},
        {"no directory known", {}, false, "download component missing", "no tidewick-http.so"},
        {"not a library", {text}, false, "download component unusable", text + ": "},
        {"another build's layout",
         {OTHER_BUILD_MODULE},
         false,
         "download component unusable",
         OTHER_BUILD_MODULE ": made for another build"},
        {"an unusable one is not passed over",
         {text, HTTP_CLIENT_MODULE},
         false,
         "download component unusable",
         text + ": "},
        {"a library without the entry",
         {TEST_LIBRARY_WITHOUT_ENTRY},
         false,
         "download component unusable",
         TEST_LIBRARY_WITHOUT_ENTRY ": not a download component"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpClientModule module = LoadHttpClientModule(c.paths);
        EXPECT_EQ(module.entry != nullptr, c.taken);
        EXPECT_EQ(module.reason, c.reason);
        EXPECT_TRUE(module.detail.starts_with(c.detailStart)) << module.detail;
    }
}

}  // namespace
