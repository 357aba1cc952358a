#pragma once

#include "framework/message.h"

#include <atomic>

// A payload that counts the live instances, to show that every path
// destroys what it carries.
class CountedPayload : public Payload {
public:
    explicit CountedPayload(int value = 0) : value(value) { ++s_live; }
    ~CountedPayload() override { --s_live; }
    CountedPayload(const CountedPayload&) = delete;
    CountedPayload& operator=(const CountedPayload&) = delete;

    static int Live() { return s_live.load(); }

    int value;

private:
    static inline std::atomic<int> s_live{0};
};

inline Message CountedMessage(unsigned id, int value = 0)
{
    return Message(id, std::make_unique<CountedPayload>(value));
}
