#include "bench_files.h"

#include "archive_links.h"
#include "framework/atomic_file.h"
#include "model/archive_format.h"
#include "workers/archive_file.h"

#include <stdexcept>

namespace {

constexpr int kPageLinks = 1'000;
constexpr int kLargeArchive = 1'000'000;
constexpr int kSmallArchive = 100'000;

// On disk before the figures start, so that no writeback of the files
// runs while a program starts.
void WriteRows(const std::string& path, const CLinkArray& links, int count, bool newestFirst)
{
    std::string rows;
    for (int n = 0; n < count; ++n)
        rows += links[newestFirst ? count - 1 - n : n].headline + '\n';
    if (WriteFileAtomically(path, rows))
        throw std::runtime_error("cannot write " + path);
}

}  // namespace

BenchFiles::BenchFiles()
{
    const CLinkArray page = ArchiveLinks(kPageLinks);
    m_frontPage = "<html><head><title>The Tidewick Gazette</title></head><body>\n";
    for (const LinkItem& link : page)
        m_frontPage += "<p><a href=\"" + link.url + "\">" + link.headline + "</a></p>\n";
    m_frontPage += "</body></html>\n";
    WriteRows(FrontPageRows(), page, kPageLinks, false);

    // The smaller archive is the oldest part of the larger one.
    CMyArchive archive;
    archive.links = ArchiveLinks(kLargeArchive);
    for (const int count : {kLargeArchive, kSmallArchive}) {
        archive.links.SetSize(count);
        if (SaveArchiveFile(Archive(count), archive))
            throw std::runtime_error("cannot write " + Archive(count));
        WriteRows(ArchiveRows(count), archive.links, count, true);
    }
}
