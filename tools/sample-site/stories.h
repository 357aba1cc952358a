#pragma once

#include <span>
#include <string>
#include <string_view>

namespace sample_site {

struct Story {
    std::string_view month;  // "2026/12", part of the article's path
    std::string_view slug;
    std::string_view headline;
    std::string_view summary;
};

// Every story the site will ever publish, oldest first.
std::span<const Story> allStories();

// "/news/<month>/<slug>.html"
std::string storyPath(const Story& story);

const Story* findStoryByPath(std::string_view path);

}  // namespace sample_site
