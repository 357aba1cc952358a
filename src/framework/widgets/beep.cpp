/*
 * Sends each beep through one replaceable handler, kept in a function-local static that starts
 * empty.
 */
#include "framework/widgets/beep.h"

#include <QApplication>

#include <utility>

namespace {
BeepHandler& Handler()
{
    static BeepHandler handler;
    return handler;
}
}  // namespace

void MessageBeep()
{
    if (Handler())
        Handler()();
    else
        QApplication::beep();
}

BeepHandler SetBeepHandler(BeepHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}
