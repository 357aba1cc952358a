#pragma once

#include <string>

// The news site's root address, ending with "/": the prefix that makes a
// relative link absolute.
std::string SiteBaseUrl();

// The front page that the refresh loop reads: the root address without its
// trailing "/".
std::string FrontPageUrl();

// The host name in an address, as a user knows the site ("news.example");
// empty when the address names none.
std::string HostOf(const std::string& url);
