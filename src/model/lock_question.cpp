#include "model/lock_question.h"

#include "model/visible_address.h"

std::string TakeOverLockQuestion(const std::string& host, const std::string& lockPath)
{
    return "TidewickReporter seems to be running on the computer \"" + VisibleAddress(host) +
           "\", which holds the lock file " + lockPath +
           ". If it still runs there, both would write the same files.\n\nStart anyway?";
}
