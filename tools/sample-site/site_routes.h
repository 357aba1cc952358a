#pragma once

#include "command_line.h"

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace sample_site {

// Answers every request of the news site and the maker's site.
class SiteRoutes {
public:
    // siteRoot: "http://host:port", the address the site is reached at.
    SiteRoutes(SiteOptions options, std::string siteRoot);

    void handle(const httplib::Request& request, httplib::Response& response) const;

private:
    // Front-page rotations since the site started.
    std::uint64_t currentEdition() const;

    SiteOptions m_options;
    std::string m_siteRoot;
    std::chrono::steady_clock::time_point m_start;
};

}  // namespace sample_site
