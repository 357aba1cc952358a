#pragma once

#include <string>

// What the user is told when a link could not be handed to the desktop's
// opener: which address (as VisibleAddress shows it) and why. The link
// stays where it was.
std::string OpenFailureText(const std::string& address, const std::string& reason);
