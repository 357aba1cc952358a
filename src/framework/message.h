#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;

inline constexpr unsigned WM_CLOSE = 0x0010;  // a window's close request: its cancel command
// Sent to the main window when the desktop session asks the program to save
// what the session's end would lose; the window keeps running, since
// another program may still cancel the logout.
inline constexpr unsigned WM_QUERYENDSESSION = 0x0011;
inline constexpr unsigned WM_QUIT = 0x0012;
inline constexpr unsigned WM_APP = 0x8000;

// Base of everything a message can carry. A payload has exactly one owner:
// the message that carries it, then the handler that takes it.
class Payload {
public:
    Payload() = default;
    Payload(const Payload&) = default;
    Payload& operator=(const Payload&) = default;
    Payload(Payload&&) = default;
    Payload& operator=(Payload&&) = default;
    virtual ~Payload() = default;
};

// A heap string travelling between threads.
class StringPayload : public Payload {
public:
    explicit StringPayload(std::string text) : text(std::move(text)) {}
    std::string text;
};

// A message number with its parameters: what posting and sending carry.
// The payload travels in place of a pointer in wParam; a message that is
// dropped, never delivered or left in a queue destroys it with itself. The
// program's messages are declared with MessageOf (framework/message_of.h),
// which packs and unpacks them.
struct Message {
    unsigned id = 0;
    std::unique_ptr<Payload> payload;
    WPARAM wParam = 0;
    LPARAM lParam = 0;

    Message() = default;
    explicit Message(unsigned id, std::unique_ptr<Payload> payload = {}) : id(id), payload(std::move(payload)) {}

    // Hands the payload over as its concrete type; empty when the message
    // carries none or one of another type.
    template <class T>
    std::unique_ptr<T> Take()
    {
        if (dynamic_cast<T*>(payload.get()))
            return std::unique_ptr<T>(static_cast<T*>(payload.release()));
        return nullptr;
    }
};

// Where messages for a worker go when the sender holds no thread: the main
// window's way to the workers, which tests replace with a record.
using Mailbox = std::function<void(Message)>;
