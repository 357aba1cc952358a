#pragma once

#include "common/check_outcome.h"
#include "common/check_request.h"
#include "framework/message.h"
#include "framework/message_of.h"
#include "framework/network_reach.h"
#include "framework/window_registry.h"

// The numbers of the messages between the window and the workers, all in
// one place so that none is taken twice. Each message's declaration below,
// or in model/link_messages.h for those that carry links, says what it
// carries and how it is delivered; senders and receivers name the
// declaration.
inline constexpr unsigned WM_PAGE_LINKS = WM_APP + 0;
inline constexpr unsigned WM_SHOW_CURRENT = WM_APP + 1;
inline constexpr unsigned WM_LINK_SET = WM_APP + 3;
inline constexpr unsigned WM_LINKS_ARCHIVED = WM_APP + 4;
inline constexpr unsigned WM_GET_ARCHIVE = WM_APP + 5;
inline constexpr unsigned WM_SHOW_ARCHIVE = WM_APP + 6;
inline constexpr unsigned WM_OPEN_ARCHIVED = WM_APP + 8;
inline constexpr unsigned WM_UPGRADE_AVAILABLE = WM_APP + 9;
inline constexpr unsigned WM_UPGRADE_STATUS = WM_APP + 10;
inline constexpr unsigned WM_UPGRADE_DONE = WM_APP + 11;
inline constexpr unsigned WM_START_UPGRADE = WM_APP + 12;
inline constexpr unsigned WM_FILE_UNREADABLE = WM_APP + 13;
inline constexpr unsigned WM_CHECK_STATUS = WM_APP + 15;
inline constexpr unsigned WM_CHECK_NOW = WM_APP + 16;
inline constexpr unsigned WM_SAVE_FAILED = WM_APP + 19;
inline constexpr unsigned WM_KEEP_CURRENT = WM_APP + 20;
inline constexpr unsigned WM_RESTORE_CURRENT = WM_APP + 21;
inline constexpr unsigned WM_MACHINE_WOKE = WM_APP + 22;
inline constexpr unsigned WM_NETWORK_CHANGED = WM_APP + 23;
inline constexpr unsigned WM_SEARCH_ARCHIVE = WM_APP + 24;
inline constexpr unsigned WM_ARCHIVE_FOUND = WM_APP + 25;

namespace msg {
// Window → archive: asks for a copy of the archive (ShowArchive).
using GetArchive = MessageOf<WM_GET_ARCHIVE, void, Delivery::Posted>;
// Window → archive: the headline of the archived link to open.
using OpenArchived = MessageOf<WM_OPEN_ARCHIVED, StringPayload, Delivery::Posted>;
// Background → window, once: a newer version is offered.
using UpgradeAvailable = MessageOf<WM_UPGRADE_AVAILABLE, void, Delivery::Posted>;
// Upgrade dialog → background: start the download; the dialog's handle.
using StartUpgrade = MessageOf<WM_START_UPGRADE, void, Delivery::Posted, HWND>;
// Background → upgrade dialog: a step's text (sent), or the download's
// progress (posted); and whether it is the last.
using UpgradeStatus = MessageOf<WM_UPGRADE_STATUS, StringPayload, Delivery::SentOrPosted, bool>;
// Background → upgrade dialog (sent), then → window (posted): the installer
// runs; both close.
using UpgradeDone = MessageOf<WM_UPGRADE_DONE, void, Delivery::SentOrPosted>;
// Archive worker or start-up → window: a file that cannot be read.
using FileUnreadable = MessageOf<WM_FILE_UNREADABLE, StringPayload, Delivery::Posted>;
// Background → window: a check of the front page started or ended.
using CheckStatus = MessageOf<WM_CHECK_STATUS, CheckOutcome, Delivery::Posted>;
// Window → background: check the front page now.
using CheckNow = MessageOf<WM_CHECK_NOW, CheckRequest, Delivery::Posted>;
// Archive worker → window: a write failed; nothing is lost yet.
using SaveFailed = MessageOf<WM_SAVE_FAILED, StringPayload, Delivery::Posted>;
// System bus watch → background: logind says the machine woke. Background
// → window: a wake began a burst of checks, told by logind or by the
// clocks; the times the window shows may have passed.
using MachineWoke = MessageOf<WM_MACHINE_WOKE, void, Delivery::Posted>;
// System bus watch → background and window: how far the network reaches
// now.
using NetworkChanged = MessageOf<WM_NETWORK_CHANGED, void, Delivery::Posted, NetworkReach>;
}  // namespace msg
