/*
 * Builds a two-line message, using the error code's own text as reason.
 */
#include "common/unreadable_file.h"

std::string UnreadableFileText(const std::string& path, std::error_code reason)
{
    return "Cannot read " + path + ": " + reason.message()
        + ".\nThe file is left as it is; nothing from this run will be saved to it.";
}
