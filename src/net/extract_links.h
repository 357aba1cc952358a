#pragma once

#include "model/link_array.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A page yields at most this many links: the first ones in page order.
inline constexpr std::int32_t kMaxLinksPerPage = 10'000;
// A headline keeps at most this many bytes (see CutHeadline).
inline constexpr std::size_t kMaxHeadlineBytes = 1'024;

// Appends one link per anchor tag of `page` to `links`, in page order, with
// the anchor's href as written and its text without tags as the headline.
//
// A tag is an anchor when its name begins with "a" or "A" (so "area" and
// "abbr" count too); a name ends only at a space or ">". The url is the
// anchor tag's href="..." or, failing that, HREF="...". The headline is the
// text from just after the anchor tag up to the first later tag named "/a",
// "/A" or nothing at all (its end taken as that tag's name end minus three),
// with tags stripped, bytes 0 to 31 deleted and outer spaces trimmed; with no
// such tag left it is empty. The scan visits the tags inside an anchor's text
// too, so a nested or unclosed anchor gives a link of its own. It stops at
// the first empty tag ("<>", "< >") and where the page ends inside a tag
// name; an anchor tag cut off by the end of the page gives no link.
//
// Limits, so one hostile page cannot exhaust time or memory: the work is
// linear in the page size; only the first kMaxLinksPerPage anchors give
// links; each headline goes through CutHeadline. Urls need no limit of their
// own: each is a piece of the text from its anchor's name to the next ">",
// and no byte of the page lies in more than two such pieces, so all urls
// together hold at most twice the page.
void ExtractLinks(const std::string& page, CLinkArray& links);

// Cuts a headline longer than kMaxHeadlineBytes to that length; then, while
// the first byte cut off is a UTF-8 continuation byte (10xxxxxx), moves the
// cut back by one, at most three times, so that it lands before the split
// character's lead byte. Shorter text is unchanged.
std::string CutHeadline(std::string headline);
