#include "framework/http_client_module.h"

#include "framework/program_dir.h"

#include <QtGlobal>

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

const char* const kMissing = QT_TRANSLATE_NOOP("FailureReason", "download component missing");
const char* const kUnusable = QT_TRANSLATE_NOOP("FailureReason", "download component unusable");

bool IsOfThisBuild(const HttpClientEntry& entry)
{
    return entry.abi == kHttpClientAbi && entry.requestSize == sizeof(HttpGetRequest)
           && entry.resultSize == sizeof(HttpGetResult) && entry.init != nullptr && entry.get != nullptr;
}

HttpClientModule Refused(const std::string& path, const std::string& problem)
{
    return {.reason = kUnusable, .detail = path + ": " + problem};
}

HttpClientModule Load(const std::string& path)
{
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* error = dlerror();
        return Refused(path, error != nullptr ? error : "cannot be loaded");
    }
    using EntryFunction = const HttpClientEntry* (*)();
    const auto entryFunction = reinterpret_cast<EntryFunction>(dlsym(handle, kHttpClientEntryName));
    const HttpClientEntry* entry = entryFunction != nullptr ? entryFunction() : nullptr;
    if (entry == nullptr || !IsOfThisBuild(*entry)) {
        dlclose(handle);
        return Refused(path, entryFunction == nullptr ? "not a download component" : "made for another build");
    }
    return {.entry = entry, .reason = {}, .detail = {}};
}

// The process's module, loaded by the first caller; the others wait for it.
const HttpClientModule& ProcessHttpClient()
{
    static const HttpClientModule client = [] {
        HttpClientModule loaded = LoadHttpClientModule(HttpClientModulePaths(ExecutableDirectory()));
        if (loaded.entry != nullptr)
            loaded.entry->init();
        else
            std::fprintf(stderr, "TidewickReporter: no download is possible: %s\n", loaded.detail.c_str());
        return loaded;
    }();
    return client;
}

}  // namespace

std::vector<std::string> HttpClientModulePaths(std::string_view executableDir)
{
    if (executableDir.empty())
        return {};
    const std::string dir(executableDir);
    return {dir + TIDEWICK_HTTP_MODULE_DIR_FROM_BINDIR + kHttpClientModuleName, dir + kHttpClientModuleName};
}

HttpClientModule LoadHttpClientModule(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths) {
        std::error_code error;
        if (std::filesystem::exists(path, error))
            return Load(path);
    }
    std::string detail = std::string("no ") + kHttpClientModuleName;
    for (std::size_t i = 0; i < paths.size(); ++i)
        detail += (i == 0 ? " at " : ", ") + paths[i];
    if (paths.empty())
        detail += ": the program's directory is unknown";
    return {.reason = kMissing, .detail = detail};
}

void InitHttpClient()
{
    ProcessHttpClient();
}

HttpGetResult HttpGet(const HttpGetRequest& request)
{
    const HttpClientModule& client = ProcessHttpClient();
    if (client.entry == nullptr) {
        HttpGetResult result;
        result.reason = client.reason;
        return result;
    }
    return client.entry->get(request);
}
