#include "string_table.h"

#include "builtin_settings.h"

std::string LoadString(unsigned id)
{
    switch (id) {
    case IDS_DONATE_URL:
        return builtin::kDonateUrl;
    case IDS_ARCHIVE_FILE:
        return "archive.tw";
    case IDS_LATEST_VERSION_KEY:
        return "TW_Latest_Version";
    case IDS_DOWNLOAD_URL_KEY:
        return "TW_Download_URL";
    case IDS_PROGRAM_VERSION:
        return builtin::kProgramVersion;
    case IDS_DEFAULT_INSTALLER_URL:
        return builtin::kInstallerUrl;
    case IDS_MAKER_HOME_URL:
        return builtin::kMakerHomeUrl;
    default:
        return {};
    }
}
