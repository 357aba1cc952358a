/*
 * Joins address and reason into one sentence, adding the full stop.
 */
#include "common/open_failure.h"

std::string OpenFailureText(const std::string& address, const std::string& reason)
{
    return "Cannot open " + address + ": " + reason + ".";
}
