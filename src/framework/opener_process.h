#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <sys/types.h>

// How handing an address to the desktop's opener went.
struct OpenOutcome {
    bool opened = false;
    // Why not, in a few plain words; empty when opened.
    std::string reason;
};

// An opener started by StartOpener: its outcome becomes readable on `fd`
// within the grace time, written by a short-lived watcher process.
struct OpenerWatch {
    int fd = -1;
    pid_t watcher = -1;
};

// Starts `program` (found on PATH unless it holds a '/') with `address` as
// its one argument, never through a shell, in a session of its own so that
// a terminal's Ctrl-C does not reach the browser. A watcher process waits
// up to `grace` for it: an opener that ends with status 0 has opened the
// address, one that is still running then (a browser started in the
// foreground) is taken as opened and left to run, and anything else fails.
// Nothing is left for the caller to reap once ReadOpenerOutcome returned.
// Returns the watch, or the failure when nothing could be started.
std::optional<OpenerWatch> StartOpener(const std::string& program, const std::string& address,
                                       std::chrono::milliseconds grace, OpenOutcome& failure);

// Reads the outcome (blocking until the watcher writes it), reaps the
// watcher and closes the descriptor.
OpenOutcome ReadOpenerOutcome(OpenerWatch watch);
