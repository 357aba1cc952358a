#include "builtin_settings.h"
#include "net/news_site.h"

#include <gtest/gtest.h>

namespace {

TEST(NewsSiteTest, TheFrontPageIsTheBuiltInRootWithoutItsTrailingSlash)
{
    EXPECT_EQ(SiteBaseUrl(), builtin::kSiteBaseUrl);
    EXPECT_EQ(FrontPageUrl() + "/", SiteBaseUrl());
}

}  // namespace
