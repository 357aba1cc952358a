/*
 * Maps a request path to one of the site's pages or to the installer files. The handler tries
 * fixed paths and the story lookup in turn, and whatever matches nothing gets the not-found page.
 * The front page's edition is worked out from the time since construction at each request, so no
 * timer or stored counter is needed. Handling a request changes no member, which matters because
 * the library may run handlers on several threads at once.
 */
#include "site_routes.h"

#include "maker_pages.h"
#include "news_pages.h"
#include "stories.h"

#include <fstream>
#include <iterator>
#include <utility>

namespace sample_site {
namespace {

constexpr const char* kHtml = "text/html; charset=utf-8";
constexpr const char* kBinary = "application/octet-stream";
constexpr const char* kText = "text/plain; charset=utf-8";

// An empty file gives an empty string, not nullopt, so it is served as an empty body rather than a
// 404.
std::optional<std::string> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return contents;
}

// Read at each request, so a test can replace the file while the site runs.
void serveFile(const std::filesystem::path& path, const char* contentType, httplib::Response& response)
{
    if (std::optional<std::string> contents = readFile(path)) {
        response.set_content(std::move(*contents), contentType);
    } else {
        response.status = 404;
        response.set_content(renderNotFoundPage(), kHtml);
    }
}

}  // namespace

// The steady clock keeps rotation unaffected by changes to the system time.
SiteRoutes::SiteRoutes(SiteOptions options, std::string siteRoot)
    : m_options(std::move(options)), m_siteRoot(std::move(siteRoot)), m_start(std::chrono::steady_clock::now())
{
}

void SiteRoutes::handle(const httplib::Request& request, httplib::Response& response) const
{
    const std::string& path = request.path;
    const std::string installerPath(kInstallerPath);
    const std::string signaturePath = installerPath + std::string(kSignatureSuffix);

    // Order matters for the installer: the configured file is tested before the placeholder, which
    // would otherwise hide it.
    if (path == "/") {
        response.set_content(renderFrontPage(m_siteRoot, currentEdition()), kHtml);
    } else if (const Story* story = path.starts_with("/news/") ? findStoryByPath(path) : nullptr) {
        response.set_content(renderArticlePage(*story), kHtml);
    } else if (path == kVersionPagePath) {
        response.set_content(renderVersionPage(m_siteRoot, m_options.latestVersion), kHtml);
    } else if (path == installerPath && m_options.installer) {
        serveFile(*m_options.installer, kBinary, response);
    } else if (path == installerPath) {
        response.set_content(placeholderInstaller(), kBinary);
    } else if (path == signaturePath && m_options.installer) {
        std::filesystem::path signature = *m_options.installer;
        // Appends to the file name without a separator: "setup.exe" becomes "setup.exe.minisig".
        signature += kSignatureSuffix;
        serveFile(signature, kText, response);
    } else {
        response.status = 404;
        response.set_content(renderNotFoundPage(), kHtml);
    }
}

std::uint64_t SiteRoutes::currentEdition() const
{
    // Also keeps the division below from dividing by zero.
    if (m_options.rotateSeconds == 0) {
        return 0;
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - m_start);
    // Whole periods only: with 60 seconds, 59 gives edition 0 and 150 gives edition 2.
    return static_cast<std::uint64_t>(elapsed.count()) / static_cast<std::uint64_t>(m_options.rotateSeconds);
}

}  // namespace sample_site
