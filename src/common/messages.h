#pragma once

#include "framework/message.h"

// The messages between the window and the workers. The payload, where there
// is one, travels as the message's owned payload.
inline constexpr unsigned WM_PAGE_LINKS = WM_APP + 0;         // background → foreground: CLinkArray
inline constexpr unsigned WM_SHOW_CURRENT = WM_APP + 1;       // foreground → window: CLinkArray
inline constexpr unsigned WM_TRAY_NOTIFY = WM_APP + 2;        // tray icon → window
inline constexpr unsigned WM_LINK_SET = WM_APP + 3;           // window → foreground, foreground → archive: CLinkArray
inline constexpr unsigned WM_LINKS_ARCHIVED = WM_APP + 4;     // foreground → window: CLinkArray
inline constexpr unsigned WM_GET_ARCHIVE = WM_APP + 5;        // window → archive
inline constexpr unsigned WM_SHOW_ARCHIVE = WM_APP + 6;       // archive → window: CLinkArray
inline constexpr unsigned WM_OPEN_ARCHIVED = WM_APP + 8;      // window → archive: StringPayload
inline constexpr unsigned WM_UPGRADE_AVAILABLE = WM_APP + 9;  // background → window
inline constexpr unsigned WM_UPGRADE_STATUS = WM_APP + 10;    // background → upgrade dialog, sent: StringPayload
inline constexpr unsigned WM_UPGRADE_DONE = WM_APP + 11;      // background → upgrade dialog (sent), then window
inline constexpr unsigned WM_START_UPGRADE = WM_APP + 12;     // upgrade dialog → background: wParam = its HWND
inline constexpr unsigned WM_FILE_UNREADABLE = WM_APP + 13;   // archive worker, start-up → window: StringPayload
inline constexpr unsigned WM_SHOW_WINDOW = WM_APP + 14;       // a second start → window: restore and raise it
inline constexpr unsigned WM_CHECK_STATUS = WM_APP + 15;      // background → window: CheckOutcome
inline constexpr unsigned WM_CHECK_NOW = WM_APP + 16;         // window → background: CheckRequest
inline constexpr unsigned WM_TRAY_COMMAND = WM_APP + 17;      // tray menu → window: wParam = TrayCommand
inline constexpr unsigned WM_OPEN_FAILED = WM_APP + 18;       // an opening's report → window: StringPayload
inline constexpr unsigned WM_SAVE_FAILED = WM_APP + 19;       // archive worker → window: StringPayload
