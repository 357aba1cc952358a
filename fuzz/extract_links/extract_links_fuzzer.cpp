/*
 * Runs each input as a page through ExtractLinks and through a plain reference algorithm, and
 * aborts when their links differ in content, number or order.
 */
#include "extraction_oracle.h"
#include "net/extract_links.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string page(reinterpret_cast<const char*>(data), size);
    CLinkArray links;
    ExtractLinks(page, links);
    const std::vector<ExtractedLink> fast = LinksOf(links);
    const std::vector<ExtractedLink> plain = LimitedOracleLinks(page);
    if (fast == plain)
        return 0;

    std::fprintf(stderr, "ExtractLinks gave %zu links, the plain algorithm %zu\n", fast.size(), plain.size());
    for (std::size_t i = 0; i < fast.size() || i < plain.size(); ++i) {
        // An index past the end of the shorter list counts as a difference: lists of 3 and 5 links
        // that agree so far differ at 3.
        if (i < fast.size() && i < plain.size() && fast[i] == plain[i])
            continue;
        std::fprintf(stderr, "first difference at link %zu\n", i);
        break;
    }
    std::abort();
}
