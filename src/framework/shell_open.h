#pragma once

#include "framework/opener_process.h"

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

// Runs on the main thread once the outcome of an opening is known.
using OpenReport = std::function<void(const OpenOutcome&)>;

// Opens the address as ShellOpen does and reports how it went, on the main
// thread and never inside this call; callable from any thread. The handler
// has opened it when it ends with status 0, or is still running a few
// seconds later (a browser started in the foreground); a refused address,
// a handler that cannot start or that ends otherwise is a failure with its
// reason.
void ShellOpen(std::string_view address, OpenReport report);

// The default handler starts xdg-open; tests install their own so that no
// browser starts (its false is a failure with a plain reason). Returns the
// handler it replaces; an empty handler restores the default.
using OpenHandler = std::function<bool(const std::string& address)>;
OpenHandler SetOpenHandler(OpenHandler handler);
