#pragma once

#include <string>

// The program's string table: fixed texts and the built-in addresses, by
// number. An unknown number gives the empty string.
inline constexpr unsigned IDS_DONATE_URL = 102;
inline constexpr unsigned IDS_ARCHIVE_FILE = 103;
inline constexpr unsigned IDS_LATEST_VERSION_KEY = 105;
inline constexpr unsigned IDS_DOWNLOAD_URL_KEY = 106;
inline constexpr unsigned IDS_PROGRAM_VERSION = 107;
inline constexpr unsigned IDS_DEFAULT_INSTALLER_URL = 108;
inline constexpr unsigned IDS_MAKER_HOME_URL = 109;

std::string LoadString(unsigned id);
