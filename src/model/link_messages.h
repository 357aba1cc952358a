#pragma once

#include "common/messages.h"
#include "framework/message_of.h"
#include "model/link_array.h"

// The messages that carry links. Every array is a fresh copy that the
// receiver owns.
namespace msg {
// Background → foreground: the links of a downloaded front page.
using PageLinks = MessageOf<WM_PAGE_LINKS, CLinkArray, Delivery::Posted>;
// Foreground → window: links that became new.
using ShowCurrent = MessageOf<WM_SHOW_CURRENT, CLinkArray, Delivery::Posted>;
// Window → foreground: the link the user opened. Foreground → archive: links
// leaving the current list.
using LinkSet = MessageOf<WM_LINK_SET, CLinkArray, Delivery::Posted>;
// Foreground → window: links handed to the archive, or shown links a filter
// removed.
using LinksArchived = MessageOf<WM_LINKS_ARCHIVED, CLinkArray, Delivery::Posted>;
// Archive → window: a copy of the whole archive.
using ShowArchive = MessageOf<WM_SHOW_ARCHIVE, CLinkArray, Delivery::Posted>;
}  // namespace msg
