/*
 * Passes message box texts to one replaceable handler, dropping them while none is installed.
 */
#include "framework/message_box.h"

#include <utility>

namespace {
MessageBoxHandler& Handler()
{
    // Built on the first call, so static initialisers elsewhere may already use it.
    static MessageBoxHandler handler;
    return handler;
}
}  // namespace

void AfxMessageBox(const std::string& text)
{
    if (Handler())
        Handler()(text);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    return std::exchange(Handler(), std::move(handler));
}
