#pragma once

#include "model/link_array.h"

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

// The headline extraction written as plainly as it reads: a scanner walks
// the tags, and for every anchor a second scanner looks for its closing tag
// from the anchor onwards. Quadratic on pages of unclosed anchors, so only
// for checking the fast ExtractLinks on modest pages.

struct ExtractedLink {
    std::string url;
    std::string headline;

    friend bool operator==(const ExtractedLink&, const ExtractedLink&) = default;
};

std::ostream& operator<<(std::ostream& out, const ExtractedLink& link);

// Every anchor of the page, no limits applied.
std::vector<ExtractedLink> OracleLinks(std::string_view page);

// OracleLinks with the limits of ExtractLinks: the first 10,000 links, each
// headline cut to 1,024 bytes without splitting a UTF-8 character.
std::vector<ExtractedLink> LimitedOracleLinks(std::string_view page);

std::vector<ExtractedLink> LinksOf(const CLinkArray& links);
