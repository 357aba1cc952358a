/*
 * Builds the absolute address as a new string: a known absolute prefix returns the input at once,
 * otherwise the slashes are stripped and a scheme or the whole base goes in front.
 */
#include "model/complete_url.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char expected, char actual) {
               // Only the text's side is lowered, so `prefix` must be lower case; the cast keeps
               // bytes above 0x7F from reaching std::tolower as negative values.
               return std::tolower(static_cast<unsigned char>(actual)) == expected;
           });
}

// "http://" out of "http://site/"; plain http when the base has no scheme.
std::string_view SchemeWithSlashesOf(std::string_view siteBase)
{
    const auto separator = siteBase.find("://");
    return separator == std::string_view::npos ? std::string_view("http://")
                                               : siteBase.substr(0, separator + 3);
}

}  // namespace

std::string CompleteUrl(std::string_view url, std::string_view siteBase)
{
    static constexpr std::array<std::string_view, 3> kAbsolutePrefixes{"http://", "https://", "mailto:"};
    for (const std::string_view prefix : kAbsolutePrefixes) {
        if (StartsWithNoCase(url, prefix))
            return std::string(url);
    }
    const bool sameSchemeAsSite = url.starts_with("//");
    const auto firstKept = url.find_first_not_of('/');
    const std::string_view rest = firstKept == std::string_view::npos ? std::string_view() : url.substr(firstKept);
    std::string completed(sameSchemeAsSite ? SchemeWithSlashesOf(siteBase) : siteBase);
    completed += rest;
    return completed;
}
