/*
 * Reads the link list from its file, and writes back the newest one handed over, held in a single
 * slot.
 */
#include "workers/current_links_file.h"

#include <utility>

void CurrentLinksFile::Load(CLinkArray& links)
{
    CMyArchive read;
    m_loaded = m_file.Load(read);
    links = std::move(read.links);
}

void CurrentLinksFile::Hold(CLinkArray links)
{
    m_held.links = std::move(links);
    // A flag of its own, since an empty list has to be written too.
    m_holds = true;
}

std::error_code CurrentLinksFile::WriteHeld(const WriteFunction& write)
{
    if (!m_holds)
        return {};
    const std::error_code error = m_file.Rewrite(m_held, write);
    if (!error) {
        m_holds = false;
        m_held.links.RemoveAll();
    }
    return error;
}
