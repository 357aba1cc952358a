#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Opening an address "in the shell's sense": the desktop's default handler
// gets it as one argument, never through a shell. Only http, https and
// mailto addresses are opened; a bare host name (with an optional port and
// path) gets "http://" in front; anything else is refused.

// The address as it would be handed over, or nothing when it is refused.
std::optional<std::string> OpenableAddress(std::string_view address);

// False when the address is refused or the handler could not be started.
bool ShellOpen(std::string_view address);

// The default handler starts xdg-open; tests install their own so that no
// browser starts. Returns the handler it replaces; an empty handler restores
// the default.
using OpenHandler = std::function<bool(const std::string& address)>;
OpenHandler SetOpenHandler(OpenHandler handler);
