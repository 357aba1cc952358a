#pragma once

#include "framework/message.h"

#include <memory>
#include <type_traits>
#include <utility>

// Whether a message is posted (queued, the sender goes on), sent (the sender
// waits for the handler), or, for the one message that does both, either.
enum class Delivery { Posted, Sent, SentOrPosted };

namespace message_parts {

// How a declaration's payload and parameter travel in a Message and reach
// the handler. The payload is owned by the message, as `Payload` says; the
// parameter travels in wParam, or in lParam when a payload takes wParam's
// place.
template <unsigned Id, class P, class Q>
struct Parts {
    static Message Pack(std::unique_ptr<P> payload, Q param)
    {
        Message message(Id, std::move(payload));
        message.lParam = static_cast<LPARAM>(param);
        return message;
    }
    template <class Owner>
    using Handler = void (Owner::*)(std::unique_ptr<P>, Q);
    template <class Owner>
    static void Call(Owner& owner, Handler<Owner> handler, Message& message)
    {
        if (auto payload = message.Take<P>())
            (owner.*handler)(std::move(payload), static_cast<Q>(message.lParam));
    }
};

template <unsigned Id, class P>
struct Parts<Id, P, void> {
    static Message Pack(std::unique_ptr<P> payload) { return Message(Id, std::move(payload)); }
    template <class Owner>
    using Handler = void (Owner::*)(std::unique_ptr<P>);
    template <class Owner>
    static void Call(Owner& owner, Handler<Owner> handler, Message& message)
    {
        if (auto payload = message.Take<P>())
            (owner.*handler)(std::move(payload));
    }
};

template <unsigned Id, class Q>
struct Parts<Id, void, Q> {
    static Message Pack(Q param)
    {
        Message message(Id);
        message.wParam = static_cast<WPARAM>(param);
        return message;
    }
    template <class Owner>
    using Handler = void (Owner::*)(Q);
    template <class Owner>
    static void Call(Owner& owner, Handler<Owner> handler, Message& message)
    {
        (owner.*handler)(static_cast<Q>(message.wParam));
    }
};

template <unsigned Id>
struct Parts<Id, void, void> {
    static Message Pack() { return Message(Id); }
    template <class Owner>
    using Handler = void (Owner::*)();
    template <class Owner>
    static void Call(Owner& owner, Handler<Owner> handler, Message&)
    {
        (owner.*handler)();
    }
};

}  // namespace message_parts

// One message of the program: its number, what it carries and how it is
// delivered. `P` is the owned payload (a class derived from Payload) or
// void; `Q` a plain parameter (an integer, an enum or a handle) or void.
// Senders use Post<M> or Send<M> (framework/post.h) and receivers
// MessageMap::On<M>, so the declaration is where both meet, and each side
// gets the types it names: a handler of a message with a payload receives
// it as std::unique_ptr<P>, never empty.
template <unsigned Id, class P, Delivery How, class Q = void>
struct MessageOf : message_parts::Parts<Id, P, Q> {
    static_assert(std::is_void_v<P> || std::is_base_of_v<Payload, P>, "a payload derives from Payload");
    static_assert(std::is_void_v<Q> || std::is_integral_v<Q> || std::is_enum_v<Q>,
                  "a parameter is an integer, an enum or a handle");

    static constexpr unsigned id = Id;
    static constexpr Delivery delivery = How;
};

template <class M>
inline constexpr bool kPostable = M::delivery != Delivery::Sent;
template <class M>
inline constexpr bool kSendable = M::delivery != Delivery::Posted;

// Whether `Args` are what message M carries: its payload, its parameter,
// in that order.
template <class M, class... Args>
inline constexpr bool kCarries = requires(Args&&... args)
{
    M::Pack(std::forward<Args>(args)...);
};

// The framework's own messages.
namespace msg {
// A window's close request: its cancel command.
using Close = MessageOf<WM_CLOSE, void, Delivery::Sent>;
// The desktop session may end: the main window stores what the session's
// end would lose.
using QueryEndSession = MessageOf<WM_QUERYENDSESSION, void, Delivery::Sent>;
}  // namespace msg
