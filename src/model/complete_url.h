#pragma once

#include <string>
#include <string_view>

// Makes a link's address absolute against the news site's root (`siteBase`,
// ending with "/"). An address that begins with http://, https:// or mailto:
// (any letter case) stays as it is; //host/path takes the scheme of
// `siteBase`; any other address loses its leading '/' characters and gets
// `siteBase` in front. Only the start counts: "http://" inside a query does
// not make an address absolute.
std::string CompleteUrl(std::string_view url, std::string_view siteBase);
