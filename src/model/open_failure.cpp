#include "model/open_failure.h"

#include "model/visible_address.h"

std::string OpenFailureText(const std::string& address, const std::string& reason)
{
    return "Cannot open " + VisibleAddress(address) + ": " + reason + ".";
}
