/*
 * Builds the translated question shown before taking over another computer's lock, making only the
 * host name visible-safe.
 */
#include "model/lock_question.h"

#include "framework/translations.h"
#include "model/visible_address.h"

#include <QCoreApplication>

std::string TakeOverLockQuestion(const std::string& host, const std::string& lockPath)
{
    // The joined English literal is also the translation key, so changing a word shows it
    // untranslated until the catalogues follow.
    return Filled(QCoreApplication::translate("LockQuestion",
                                              "TidewickReporter seems to be running on the computer \"%1\", which "
                                              "holds the lock file %2. If it still runs there, both would write the "
                                              "same files.\n\nStart anyway?"),
                  {VisibleAddress(host), lockPath});
}
