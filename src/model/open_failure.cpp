#include "model/open_failure.h"

#include "framework/translations.h"
#include "model/visible_address.h"

#include <QCoreApplication>

namespace {

// The program's own reasons are marked in the context "FailureReason"; the
// system's come translated or stay as they are.
std::string Reason(const std::string& english)
{
    return QCoreApplication::translate("FailureReason", english.c_str()).toStdString();
}

}  // namespace

std::string OpenFailureText(const std::string& address, const std::string& reason)
{
    return Filled(QCoreApplication::translate("OpenFailure", "Cannot open %1: %2."),
                  {VisibleAddress(address), Reason(reason)});
}
