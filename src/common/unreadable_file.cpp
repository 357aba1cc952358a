#include "common/unreadable_file.h"

#include "framework/translations.h"

#include <QCoreApplication>

std::string UnreadableFileText(const std::string& path, std::error_code reason)
{
    return Filled(QCoreApplication::translate(
                      "UnreadableFile",
                      "Cannot read %1: %2.\nThe file is left as it is; nothing from this run will be saved to it."),
                  {path, reason.message()});
}

std::string MissingTargetText(const std::string& link, const std::string& target, const char* english)
{
    return Filled(QCoreApplication::translate("UnreadableFile", english), {link, target});
}

std::string MissingTargetAtEndText(const std::string& link, const std::string& target)
{
    return "TidewickReporter: cannot save " + link + ": it points to " + target + ", which is not there\n";
}
