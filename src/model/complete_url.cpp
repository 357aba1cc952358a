/*
 * Builds an absolute address by joining what follows the leading slashes to the site's root or,
 * after two slashes, to the root's scheme alone.
 */
#include "model/complete_url.h"

#include "framework/ascii_case.h"

#include <array>

namespace {

// "http://" out of "http://site/"; plain http when the base has no scheme.
std::string_view SchemeWithSlashesOf(std::string_view siteBase)
{
    const auto separator = siteBase.find("://");
    return separator == std::string_view::npos ? std::string_view("http://") : siteBase.substr(0, separator + 3);
}

}  // namespace

std::string CompleteUrl(std::string_view url, std::string_view siteBase)
{
    static constexpr std::array<std::string_view, 3> kAbsolutePrefixes{"http://", "https://", "mailto:"};
    for (const std::string_view prefix : kAbsolutePrefixes) {
        if (StartsWithAsciiNoCase(url, prefix))
            return std::string(url);
    }
    const bool sameSchemeAsSite = url.starts_with("//");
    const auto firstKept = url.find_first_not_of('/');
    // Nothing is left of an empty address or one of slashes alone, so "/" completes to `siteBase`
    // itself.
    const std::string_view rest = firstKept == std::string_view::npos ? std::string_view() : url.substr(firstKept);
    std::string completed(sameSchemeAsSite ? SchemeWithSlashesOf(siteBase) : siteBase);
    completed += rest;
    return completed;
}
