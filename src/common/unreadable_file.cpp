#include "common/unreadable_file.h"

std::string UnreadableFileText(const std::string& path, std::error_code reason)
{
    return "Cannot read " + path + ": " + reason.message()
        + ".\nThe file is left as it is; nothing from this run will be saved to it.";
}

std::string MissingTargetText(const std::string& link, const std::string& target, const std::string& written)
{
    return link + " points to " + target + ", which is not there; nothing is lost while the program runs, and "
        + written + " there once it is back";
}

std::string MissingTargetAtEndText(const std::string& link, const std::string& target)
{
    return "TidewickReporter: cannot save " + link + ": it points to " + target + ", which is not there\n";
}
