#pragma once

#include "framework/message_of.h"

#include <functional>
#include <type_traits>
#include <unordered_map>

// A table from messages to member handlers of one receiver. Each handler
// is registered with its message's declaration and takes what that message
// carries; a message whose payload is missing reaches no handler.
template <class Owner>
class MessageMap {
public:
    template <class M, class Handler>
    void On(Handler handler)
    {
        using Expected = typename M::template Handler<Owner>;
        static_assert(std::is_convertible_v<Handler, Expected>, "this handler does not take what the message carries");
        m_handlers[M::id] = [handler = Expected(handler)](Owner& owner, Message& message) {
            M::Call(owner, handler, message);
        };
    }

    // Hands the message to its handler; false, leaving the message with the
    // caller, when none is registered.
    bool Dispatch(Owner& owner, Message& message) const
    {
        const auto it = m_handlers.find(message.id);
        if (it == m_handlers.end())
            return false;
        it->second(owner, message);
        return true;
    }

private:
    std::unordered_map<unsigned, std::function<void(Owner&, Message&)>> m_handlers;
};
