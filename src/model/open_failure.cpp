#include "model/open_failure.h"

#include "framework/translations.h"
#include "model/visible_address.h"

#include <QCoreApplication>

std::string OpenFailureText(const std::string& address, const std::string& reason)
{
    return Filled(QCoreApplication::translate("OpenFailure", "Cannot open %1: %2."), {VisibleAddress(address), reason});
}
