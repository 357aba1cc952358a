#pragma once

#include <cstddef>
#include <string>

// Generated pages, the same on every run.

// About `bytes` (1 MB: about 2,000 anchors) in the shape of a news front
// page: stories in nested markup, with scripts, styles and comments.
std::string FrontPage(std::size_t bytes = 1'000'000);

// 4 MB of anchors, none of them closed.
std::string UnclosedAnchorsPage();

// 4 MB of anchors with one closing tag at the very end.
std::string OneClosingTagPage();

// 4 MB of tags, mostly not anchors, with an unclosed anchor now and then and
// one closing tag at the end.
std::string TagRunPage();
