#pragma once

#include "framework/http_client_entry.h"

#include <string>
#include <string_view>
#include <vector>

// The file that holds the HTTP client: libcurl and the libraries it brings
// along are linked, relocated and set up only when it is loaded, on the
// first download, instead of on the way to the window's first frame.
inline constexpr char kHttpClientModuleName[] = "tidewick-http.so";

// Where the module may lie for an executable in `executableDir` (its real
// directory, with the trailing '/'), in the order tried: the installed
// tree's private library directory, then beside the executable (the build
// tree, a portable copy). None when the directory is unknown: a bare name
// would make the loader search the library path.
std::vector<std::string> HttpClientModulePaths(std::string_view executableDir);

struct HttpClientModule {
    // Null when no module could be used.
    const HttpClientEntry* entry = nullptr;
    // Why not, in a few plain words for the user, looked up where shown.
    std::string reason;
    // Why not, for standard error: the file and what went wrong with it.
    std::string detail;
};

// Loads the first of `paths` that exists and takes it only when it is a
// module of this build; one that is refused is unloaded again. A module
// taken stays loaded for the rest of the process.
HttpClientModule LoadHttpClientModule(const std::vector<std::string>& paths);
