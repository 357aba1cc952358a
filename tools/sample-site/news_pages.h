#pragma once

#include "stories.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace sample_site {

// edition: rotations since the site started. Edition 0 shows the first 20
// stories of the pool, newest first; each later edition adds the next story at
// the top and drops the oldest, wrapping round the pool.
// siteRoot: "http://host:port", used for the links written as absolute ones.
std::string renderFrontPage(std::string_view siteRoot, std::uint64_t edition);
std::string renderArticlePage(const Story& story);
std::string renderNotFoundPage();

}  // namespace sample_site
