#pragma once

#include "common/messages.h"
#include "framework/message_of.h"
#include "model/archive_search.h"
#include "model/archive_snapshot.h"
#include "model/link_array.h"

// The messages that carry links. Every array is a fresh copy that the
// receiver owns; the archive's snapshot shares what never changes.
namespace msg {
// Background → foreground: the links of a downloaded front page.
using PageLinks = MessageOf<WM_PAGE_LINKS, CLinkArray, Delivery::Posted>;
// Foreground → window: links that became new.
using ShowCurrent = MessageOf<WM_SHOW_CURRENT, CLinkArray, Delivery::Posted>;
// Window → foreground: the link the user opened, due for the archive.
using LinkOpened = MessageOf<WM_LINK_SET, CLinkArray, Delivery::Posted>;
// Foreground → archive: links leaving the current list. The same number as
// LinkOpened, which goes to another receiver.
using ArchiveLinks = MessageOf<WM_LINK_SET, CLinkArray, Delivery::Posted>;
// Foreground → window: links handed to the archive, or shown links a filter
// removed.
using LinksArchived = MessageOf<WM_LINKS_ARCHIVED, CLinkArray, Delivery::Posted>;
// Foreground → window, once at start: the current links kept from the last
// run, newest first; listed without a notice.
using RestoreCurrent = MessageOf<WM_RESTORE_CURRENT, CLinkArray, Delivery::Posted>;
// Foreground → archive: the whole current list as it stands, to be kept in
// its file once every batch posted before it is in the archive file.
using KeepCurrent = MessageOf<WM_KEEP_CURRENT, CLinkArray, Delivery::Posted>;
// Archive → window: the whole archive as it stands, shared, never copied.
using ShowArchive = MessageOf<WM_SHOW_ARCHIVE, ArchiveSnapshot, Delivery::Posted>;
// Archive tab → its search worker: a search of the archive shown, too long
// for the window's thread.
using SearchArchive = MessageOf<WM_SEARCH_ARCHIVE, ArchiveSearch, Delivery::Posted>;
// Search worker → Archive tab: what a search found, unless typed over.
using ArchiveFound = MessageOf<WM_ARCHIVE_FOUND, ArchiveSearchResult, Delivery::Posted>;
}  // namespace msg
