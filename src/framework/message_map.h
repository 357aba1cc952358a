#pragma once

#include "framework/message.h"

#include <unordered_map>

// A table from message numbers to member handlers of one receiver.
template <class Owner>
class MessageMap {
public:
    using Handler = void (Owner::*)(Message);

    void On(unsigned id, Handler handler) { m_handlers[id] = handler; }

    // Hands the message to its handler; false, leaving the message with the
    // caller, when none is registered.
    bool Dispatch(Owner& owner, Message& message) const
    {
        const auto it = m_handlers.find(message.id);
        if (it == m_handlers.end())
            return false;
        (owner.*(it->second))(std::move(message));
        return true;
    }

private:
    std::unordered_map<unsigned, Handler> m_handlers;
};
