#pragma once

#include <string>
#include <utility>
#include <vector>

// Every anchor's href and text, as an HTML5 parser sees them.
std::vector<std::pair<std::string, std::string>> GumboLinks(const std::string& page);
